/*
 * Checks how JsonValue reads, looks up, converts and writes JSON, above all for input that does
 * not fit. Texts go in through Parse, are walked with operator[] and At, and are read with the As
 * functions, whose argument comes back when the stored value cannot be converted. A LogCapture
 * made before the call under test shows whether a problem was also reported. The build tests go
 * the other way, from Set and Append through Dump and back through Parse.
 */
#include "platform/json.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing_common::LogCapture;

std::string Repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Text that is not a JSON document the game can use.

struct HostileCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold just
    // letters, digits or underscores.
    std::string name;
    std::string text;
};

class JsonHostileInput : public ::testing::TestWithParam<HostileCase> {};

// To the caller a refused text is simply null, so the test walks it like a real document: by key,
// by index, by size and by dumping it. Each of these has to cope with null.
TEST_P(JsonHostileInput, GivesNullWithAWarningAndDefaultsEverywhere) {
    LogCapture log;
    JsonValue value = JsonValue::Parse(GetParam().text);
    EXPECT_TRUE(value.IsNull());
    EXPECT_TRUE(log.HasWarningOrError());
    EXPECT_EQ(value["coins"].AsInt(-1), -1);
    EXPECT_EQ(value.At(0).AsText("none"), "none");
    EXPECT_EQ(value.Size(), 0u);
    EXPECT_EQ(value.Dump(), "null");
}

// NulByte passes its length, 7, because a string made from the bare literal would end at the zero
// byte and hold just "[1,". DeepBalancedArrays is well-formed JSON and is refused for its depth
// alone, so kMaxParseDepth has to stay below 10000. The 100000 nested objects would exhaust the
// call stack of a parser that recursed once per level without a limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonHostileInput,
    ::testing::Values(
        HostileCase{"Empty", ""}, HostileCase{"OnlySpaces", "   \n\t "}, HostileCase{"OpenObject", "{"},
        HostileCase{"TruncatedArray", "[1, 2"}, HostileCase{"TruncatedMember", "{\"coins\": "},
        HostileCase{"MissingValue", "{\"a\":}"}, HostileCase{"BadLiteral", "nul"},
        HostileCase{"SingleQuotes", "{'a': 1}"}, HostileCase{"TrailingComma", "[1, 2,]"},
        HostileCase{"TrailingGarbage", "{} x"}, HostileCase{"TwoDocuments", "{}{}"},
        HostileCase{"UnterminatedString", "\"abc"}, HostileCase{"InvalidUtf8", "\"\xff\xfe\""},
        HostileCase{"NulByte", std::string("[1,\0 2]", 7)}, HostileCase{"Comment", "{\"a\": 1 /* note */}"},
        HostileCase{"HtmlErrorPage", "<html>502</html>"}, HostileCase{"DeepOpenArrays", Repeat("[", 10000)},
        HostileCase{"DeepBalancedArrays", Repeat("[", 10000) + Repeat("]", 10000)},
        HostileCase{"DeepObjects", Repeat("{\"a\":", 100000) + "1" + Repeat("}", 100000)}),
    [](const ::testing::TestParamInfo<HostileCase>& test) { return test.param.name; });

// Each bracket is one level, so the first text is exactly at the limit and accepted, and the
// second is one past it. The log starts between them, so the message belongs to the second.
TEST(JsonParse, NestingUpToTheLimitIsRead) {
    const int limit = JsonValue::kMaxParseDepth;
    JsonValue atLimit = JsonValue::Parse(Repeat("[", limit) + Repeat("]", limit));
    EXPECT_TRUE(atLimit.IsArray());

    LogCapture log;
    JsonValue beyond = JsonValue::Parse(Repeat("[", limit + 1) + Repeat("]", limit + 1));
    EXPECT_TRUE(beyond.IsNull());
    EXPECT_TRUE(log.Contains("nested deeper"));
}

TEST(JsonParse, BracketsInsideStringsDoNotCountAsNesting) {
    // One string holds 5000 pairs "[{", an escaped quote and 100 more brackets. A depth count that
    // ignored strings would see over 10000 levels, and one that took the escaped quote for the end
    // of the string would count the last 100. Decoded, the escape is a single character, hence
    // 10000 + 1 + 100.
    std::string text = "[\"" + Repeat("[{", 5000) + "\\\"" + Repeat("[", 100) + "\"]";
    JsonValue value = JsonValue::Parse(text);
    ASSERT_TRUE(value.IsArray());
    EXPECT_EQ(value.At(0).AsText().size(), 10000u + 1u + 100u);
}

TEST(JsonParse, WarningQuotesOnlyTheStartOfTheTextOnOneLine) {
    LogCapture log;
    // Over 5000 characters with a line break near the start, so the warning has to cut the text
    // and turn the break into a space.
    std::string text = "<html>\n<body>" + Repeat("x", 5000);
    JsonValue::Parse(text);
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& message = log.lines[0].message;
    EXPECT_NE(message.find("<html> <body>"), std::string::npos);
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_LT(message.size(), 200u);
}

// The result is the same null that a refused text gives, so the log is what tells the two apart.
TEST(JsonParse, NullDocumentIsNullWithoutWarning) {
    LogCapture log;
    EXPECT_TRUE(JsonValue::Parse(" null ").IsNull());
    EXPECT_FALSE(log.HasWarningOrError());
}

// ---------------------------------------------------------------------------------------------------------
// Lookups that do not fit.

TEST(JsonLookup, MissingMembersAndWrongKindsGiveNullAndDefaults) {
    JsonValue doc = JsonValue::Parse(R"({"name": "Ravi", "coins": 250, "ratio": 1.5, "on": true,
        "list": [10, 20], "obj": {"x": 1}, "nothing": null})");
    ASSERT_TRUE(doc.IsObject());

    EXPECT_TRUE(doc["missing"].IsNull());
    // operator[] answers null both for an absent member and for one that holds null; Has is how a
    // caller tells them apart.
    EXPECT_TRUE(doc["nothing"].IsNull());
    EXPECT_FALSE(doc.Has("missing"));
    EXPECT_TRUE(doc.Has("nothing"));
    EXPECT_TRUE(doc["name"]["x"].IsNull());
    EXPECT_TRUE(doc["list"]["x"].IsNull());
    EXPECT_FALSE(doc["list"].Has("x"));
    EXPECT_TRUE(doc["list"].At(2).IsNull());
    EXPECT_TRUE(doc["name"].At(0).IsNull());
    EXPECT_TRUE(doc.At(0).IsNull());
    // A lookup on null gives null again, so a long path needs no check at each step.
    EXPECT_EQ(doc["a"]["b"]["c"].At(3).AsInt(7), 7);

    EXPECT_EQ(doc["name"].AsInt(-1), -1);
    EXPECT_EQ(doc["obj"].AsText("def"), "def");
    EXPECT_EQ(doc["list"].AsText("def"), "def");
    EXPECT_EQ(doc["name"].AsBool(true), true);
    EXPECT_EQ(doc["obj"].AsDouble(-1.0), -1.0);
    // true does not turn into 1, although AsBool accepts the number 1 in the other direction.
    EXPECT_EQ(doc["on"].AsInt(-1), -1);
    EXPECT_EQ(doc["coins"].Size(), 0u);
    EXPECT_TRUE(doc["list"].Keys().empty());
    EXPECT_TRUE(doc["name"].Keys().empty());

    EXPECT_EQ(doc["list"].Size(), 2u);
    EXPECT_EQ(doc["list"].At(1).AsInt(), 20);
    EXPECT_EQ(doc.Size(), 7u);
    // Keys come back in alphabetical order, not in the order of the text, where name came first.
    EXPECT_EQ(doc.Keys(),
              (std::vector<std::string>{"coins", "list", "name", "nothing", "obj", "on", "ratio"}));
}

TEST(JsonLookup, MemberOutlivesItsDocument) {
    JsonValue member;
    {
        JsonValue doc = JsonValue::Parse(R"({"player": {"name": "Asha"}})");
        // doc is destroyed at the closing brace, so a lookup result that merely pointed into the
        // document would be dangling when it is read below.
        member = doc["player"]["name"];
    }
    EXPECT_EQ(member.AsText(), "Asha");
}

// ---------------------------------------------------------------------------------------------------------
// Conversions. Servers send numbers as text, so strings holding a number convert like numbers.

struct NumberCase {
    // JSON source of a single value: with quotes inside it the value is a string, without them a
    // number, literal, array or object.
    std::string json;
    int asInt;
    int64_t asInt64;
    double asDouble;
    std::string asText;
};

// The defaults differ from each converted result in the table, so a returned default cannot pass
// for a conversion.
constexpr int kIntDef = -99;
constexpr int64_t kInt64Def = -99;
constexpr double kDoubleDef = -99.5;
const char* const kTextDef = "?";
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

class JsonNumberConversion : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberConversion, ConvertsOrGivesTheDefault) {
    const NumberCase& c = GetParam();
    // Wrapped in an array so that every case, even a bare number, is read as a member of a document.
    JsonValue value = JsonValue::Parse("[" + c.json + "]").At(0);
    EXPECT_EQ(value.AsInt(kIntDef), c.asInt) << c.json;
    EXPECT_EQ(value.AsInt64(kInt64Def), c.asInt64) << c.json;
    EXPECT_DOUBLE_EQ(value.AsDouble(kDoubleDef), c.asDouble) << c.json;
    EXPECT_EQ(value.AsText(kTextDef), c.asText) << c.json;
}

// Fractions are cut towards zero, so -2.7 becomes -2. The number 1e3 is held as floating point and
// prints as 1000.0, while the string "1e3" keeps its spelling. Number strings may have spaces
// around them and leading zeros, but a plus sign, hex or trailing letters make the whole string
// unusable. Values out of range stop at the nearest limit instead of giving the default:
// 99999999999 is kIntMax as an int yet exact as an int64_t. Booleans have a text but no number.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonNumberConversion,
    ::testing::Values(NumberCase{"5", 5, 5, 5.0, "5"}, NumberCase{"-3", -3, -3, -3.0, "-3"},
                      NumberCase{"1.5", 1, 1, 1.5, "1.5"}, NumberCase{"-2.7", -2, -2, -2.7, "-2.7"},
                      NumberCase{"0.1", 0, 0, 0.1, "0.1"}, NumberCase{"1e3", 1000, 1000, 1000.0, "1000.0"},
                      NumberCase{"\"12\"", 12, 12, 12.0, "12"}, NumberCase{"\" 7 \"", 7, 7, 7.0, " 7 "},
                      NumberCase{"\"007\"", 7, 7, 7.0, "007"},
                      NumberCase{"\"-0012\"", -12, -12, -12.0, "-0012"},
                      NumberCase{"\"1.5\"", 1, 1, 1.5, "1.5"},
                      NumberCase{"\"1e3\"", 1000, 1000, 1000.0, "1e3"}, NumberCase{"\"0\"", 0, 0, 0.0, "0"},
                      NumberCase{"\"12abc\"", kIntDef, kInt64Def, kDoubleDef, "12abc"},
                      NumberCase{"\"\"", kIntDef, kInt64Def, kDoubleDef, ""},
                      NumberCase{"\"0x10\"", kIntDef, kInt64Def, kDoubleDef, "0x10"},
                      NumberCase{"\"+5\"", kIntDef, kInt64Def, kDoubleDef, "+5"},
                      NumberCase{"\"1 2\"", kIntDef, kInt64Def, kDoubleDef, "1 2"},
                      NumberCase{"\"true\"", kIntDef, kInt64Def, kDoubleDef, "true"},
                      NumberCase{"\"NaN\"", kIntDef, kInt64Def, kDoubleDef, "NaN"},
                      NumberCase{"true", kIntDef, kInt64Def, kDoubleDef, "true"},
                      NumberCase{"false", kIntDef, kInt64Def, kDoubleDef, "false"},
                      NumberCase{"null", kIntDef, kInt64Def, kDoubleDef, kTextDef},
                      NumberCase{"{}", kIntDef, kInt64Def, kDoubleDef, kTextDef},
                      NumberCase{"[1]", kIntDef, kInt64Def, kDoubleDef, kTextDef},
                      NumberCase{"99999999999", kIntMax, 99999999999, 99999999999.0, "99999999999"},
                      NumberCase{"-99999999999", kIntMin, -99999999999, -99999999999.0, "-99999999999"},
                      NumberCase{"\"99999999999\"", kIntMax, 99999999999, 99999999999.0, "99999999999"},
                      NumberCase{"18446744073709551615", kIntMax, kInt64Max, 18446744073709551615.0,
                                 "18446744073709551615"},
                      NumberCase{"1e300", kIntMax, kInt64Max, 1e300, "1e+300"},
                      NumberCase{"-1e300", kIntMin, kInt64Min, -1e300, "-1e+300"},
                      NumberCase{"\"-99999999999999999999999\"", kIntMin, kInt64Min,
                                 -99999999999999999999999.0, "-99999999999999999999999"}));

struct BoolCase {
    std::string json;
    // Asking with both defaults separates an answer from a fallback: equal results mean the value
    // converted, while false here and true below mean each default came straight back.
    bool withFalseDefault;
    bool withTrueDefault;
};

class JsonBoolConversion : public ::testing::TestWithParam<BoolCase> {};

TEST_P(JsonBoolConversion, ConvertsOrGivesTheDefault) {
    JsonValue value = JsonValue::Parse("[" + GetParam().json + "]").At(0);
    EXPECT_EQ(value.AsBool(false), GetParam().withFalseDefault) << GetParam().json;
    EXPECT_EQ(value.AsBool(true), GetParam().withTrueDefault) << GetParam().json;
}

// The number 2 is not taken as true, and neither is "yes"; both return the default. 1.0 counts as
// 1, and the words in strings are matched whatever their letter case.
INSTANTIATE_TEST_SUITE_P(Values, JsonBoolConversion,
                         ::testing::Values(BoolCase{"true", true, true}, BoolCase{"false", false, false},
                                           BoolCase{"1", true, true}, BoolCase{"0", false, false},
                                           BoolCase{"1.0", true, true}, BoolCase{"2", false, true},
                                           BoolCase{"-1", false, true}, BoolCase{"\"true\"", true, true},
                                           BoolCase{"\"FALSE\"", false, false}, BoolCase{"\"1\"", true, true},
                                           BoolCase{"\"0\"", false, false}, BoolCase{"\"yes\"", false, true},
                                           BoolCase{"\"\"", false, true}, BoolCase{"null", false, true},
                                           BoolCase{"[]", false, true}));

// ---------------------------------------------------------------------------------------------------------
// Building documents.

TEST(JsonBuild, RoundTripKeepsEveryKindOfValue) {
    // Mixes characters that need escaping with multi-byte UTF-8. A hex escape swallows the hex
    // digits that follow it, so the space after \x01 also keeps the c of the next word out of it.
    const std::string tricky =
        "quote \" backslash \\ slash / newline \n tab \t nul-free \x01 caf\xc3\xa9 \xe2\x82\xb9";
    JsonValue inner = JsonValue::Object();
    inner.Set("depth", 2).Set("tag", "inner");
    JsonValue list = JsonValue::Array();
    list.Append(1).Append("two").Append(3.25).Append(false).Append(JsonValue()).Append(inner);

    JsonValue doc = JsonValue::Object();
    // Each C++ type has to reach the right kind of JSON value. 9007199254740993 is 2^53 + 1, which
    // a double cannot hold, so it survives only if integers stay integers, and the uint8_t must
    // become the number 200 and not a character.
    doc.Set("text", tricky)
        .Set("view", std::string_view("sv"))
        .Set("owned", std::string("str"))
        .Set("negative", -42)
        .Set("big", int64_t{9007199254740993})
        .Set("unsigned", std::numeric_limits<uint64_t>::max())
        .Set("small", uint8_t{200})
        .Set("size", size_t{7})
        .Set("ratio", 0.1)
        .Set("single", 1.5f)
        .Set("on", true)
        .Set("off", false)
        .Set("nothing", JsonValue())
        .Set("inner", inner)
        .Set("list", list);

    std::string text = doc.Dump();
    JsonValue back = JsonValue::Parse(text);
    ASSERT_TRUE(back.IsObject()) << text;
    EXPECT_EQ(back, doc);
    EXPECT_EQ(back.Dump(), text);

    EXPECT_EQ(back["text"].AsText(), tricky);
    EXPECT_EQ(back["view"].AsText(), "sv");
    EXPECT_EQ(back["owned"].AsText(), "str");
    EXPECT_EQ(back["negative"].AsInt(), -42);
    EXPECT_EQ(back["big"].AsInt64(), 9007199254740993);
    // Compared as text because the value is beyond int64_t and AsInt64 would clamp it.
    EXPECT_EQ(back["unsigned"].AsText(), "18446744073709551615");
    EXPECT_EQ(back["small"].AsInt(), 200);
    EXPECT_EQ(back["size"].AsInt(), 7);
    EXPECT_DOUBLE_EQ(back["ratio"].AsDouble(), 0.1);
    EXPECT_DOUBLE_EQ(back["single"].AsDouble(), 1.5);
    EXPECT_TRUE(back["on"].IsBool());
    EXPECT_TRUE(back["on"].AsBool());
    EXPECT_FALSE(back["off"].AsBool(true));
    EXPECT_TRUE(back.Has("nothing"));
    EXPECT_TRUE(back["nothing"].IsNull());
    EXPECT_EQ(back["inner"]["tag"].AsText(), "inner");
    ASSERT_EQ(back["list"].Size(), 6u);
    EXPECT_EQ(back["list"].At(1).AsText(), "two");
    EXPECT_TRUE(back["list"].At(4).IsNull());
    EXPECT_EQ(back["list"].At(5)["depth"].AsInt(), 2);
}

// A copy or a looked-up member can be changed without touching where it came from. To change a
// nested member, the caller edits a copy and writes it back with Set, as done with player.
TEST(JsonBuild, ValuesAreNotSharedBetweenCopies) {
    JsonValue doc = JsonValue::Parse(R"({"player": {"coins": 5}})");
    JsonValue copy = doc;
    copy.Set("extra", 1);
    EXPECT_FALSE(doc.Has("extra"));

    JsonValue player = doc["player"];
    player.Set("coins", 6);
    EXPECT_EQ(player["coins"].AsInt(), 6);
    EXPECT_EQ(doc["player"]["coins"].AsInt(), 5);

    JsonValue before = doc;
    doc.Set("player", player);
    EXPECT_EQ(doc["player"]["coins"].AsInt(), 6);
    EXPECT_EQ(before["player"]["coins"].AsInt(), 5);

    JsonValue self = JsonValue::Object();
    self.Set("a", 1);
    // The argument is the object itself. What is stored is its content from before the call,
    // {"a":1}, so no cycle arises and Dump can end.
    self.Set("self", self);
    EXPECT_EQ(self.Dump(), R"({"a":1,"self":{"a":1}})");

    JsonValue items = JsonValue::Array();
    items.Append(1);
    items.Append(items);
    EXPECT_EQ(items.Dump(), "[1,[1]]");
}

// A default-constructed value is null, and the first write settles its kind: Set makes it an
// object, Append an array.
TEST(JsonBuild, NullTurnsIntoTheKindFirstWritten) {
    JsonValue object;
    object.Set("a", 1);
    EXPECT_TRUE(object.IsObject());
    JsonValue array;
    array.Append("x");
    EXPECT_TRUE(array.IsArray());
    EXPECT_EQ(array.Dump(), R"(["x"])");
}

// Each of the three writes is dropped whole: the value keeps its kind and content, and one line is
// logged per refused call.
TEST(JsonBuild, WritingIntoTheWrongKindIsRefusedWithAWarning) {
    LogCapture log;
    JsonValue text = JsonValue::String("keep");
    text.Set("a", 1);
    JsonValue object = JsonValue::Object();
    object.Append(1);
    JsonValue list = JsonValue::Array();
    list.Set("a", 1);
    EXPECT_EQ(text.Dump(), "\"keep\"");
    EXPECT_EQ(object.Dump(), "{}");
    EXPECT_EQ(list.Dump(), "[]");
    EXPECT_EQ(log.lines.size(), 3u);
}

// JSON has no spelling for infinity or NaN. The member stays in the object with null as its value,
// and each number is reported once.
TEST(JsonBuild, NonFiniteNumbersBecomeNullWithAWarning) {
    LogCapture log;
    JsonValue doc = JsonValue::Object();
    doc.Set("inf", std::numeric_limits<double>::infinity()).Set("nan", std::nan(""));
    EXPECT_EQ(doc.Dump(), R"({"inf":null,"nan":null})");
    EXPECT_EQ(log.lines.size(), 2u);
}

// The byte 0xff cannot occur in UTF-8 and Parse refuses text that contains it, so written
// unchanged the document could not be read back. It comes out as EF BF BD, the encoding of U+FFFD.
TEST(JsonBuild, InvalidUtf8IsReplacedWhenWritten) {
    JsonValue doc = JsonValue::Object();
    doc.Set("name", "ab\xff");
    std::string text = doc.Dump();
    EXPECT_EQ(text, "{\"name\":\"ab\xef\xbf\xbd\"}");
    EXPECT_EQ(JsonValue::Parse(text)["name"].AsText(), "ab\xef\xbf\xbd");
}

TEST(JsonBuild, IndentedDumpReadsBack) {
    JsonValue doc = JsonValue::Object();
    doc.Set("a", 1).Set("b", JsonValue::Array().Append(2));
    // Checks just that line breaks appear and that the whitespace changes nothing on reading,
    // which leaves the exact layout open.
    std::string text = doc.Dump(2);
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_EQ(JsonValue::Parse(text), doc);
}

} // namespace
} // namespace platform
