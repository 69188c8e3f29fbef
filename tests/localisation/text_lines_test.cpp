/*
 * Feeds small literal texts to the helpers that split resources into lines, normalise lookup keys,
 * fill placeholders, strip rich-text tags and cut UTF-8 text. The helpers are called directly and
 * share no state, so the tests can run in any order. The splitting cases form a table because line
 * positions serve as text numbers, and each case fixes which line gets which position.
 */
#include "localisation/text_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cricket {
namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string text;
    Lines lines;
};

class SplitTextLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextLinesTest, KeepsLineNumbers) {
    EXPECT_EQ(SplitTextLines(GetParam().text), GetParam().lines);
}

// A break ends a line and does not open a new one, so "a\nb\n" has two lines and "\n\n" has two
// empty ones. Empty lines in the middle must stay: in "a\n\n\nd\n" the "d" is number 3, and
// dropping blanks would make it 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextLinesTest,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"NoFinalBreak", "a\nb", {"a", "b"}},
                      SplitCase{"FinalBreakAddsNoLine", "a\nb\n", {"a", "b"}},
                      SplitCase{"EmptyLinesKept", "a\n\n\nd\n", {"a", "", "", "d"}},
                      SplitCase{"OnlyBreaks", "\n\n", {"", ""}},
                      SplitCase{"ByteOrderMark", "\xEF\xBB\xBFOK\nYES\n", {"OK", "YES"}},
                      SplitCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", {}},
                      SplitCase{"WindowsBreaks", "a\r\nb\r\n\r\nd\r\n", {"a", "b", "", "d"}},
                      // A file converted twice must not gain lines: every later text would be off by one.
                      SplitCase{"DoubleConverted", "a\r\r\nb\r\r\n", {"a", "b"}},
                      SplitCase{"StrayCarriageReturn", "a\rb\nc", {"ab", "c"}},
                      SplitCase{
                          "Utf8Untouched", "\xE0\xA4\xB9\r\n\xE0\xAE\xA4", {"\xE0\xA4\xB9", "\xE0\xAE\xA4"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TextLines, ReferenceKeyIgnoresCaseAndSurroundingBlanks) {
    EXPECT_EQ(ReferenceKey("  Ok\t"), "OK");
    // Blanks inside the text are kept; only the one at the end goes.
    EXPECT_EQ(ReferenceKey("Individual batsman should have a strike rate 200% and above "),
              "INDIVIDUAL BATSMAN SHOULD HAVE A STRIKE RATE 200% AND ABOVE");
    EXPECT_EQ(ReferenceKey("   "), "");
    // Other scripts have no case and pass through whole.
    EXPECT_EQ(ReferenceKey("ठीक है"), "ठीक है");
}

TEST(TextLines, ReplacePlaceholderReplacesEveryMark) {
    EXPECT_EQ(ReplacePlaceholder("# of # runs", "10"), "10 of 10 runs");
    EXPECT_EQ(ReplacePlaceholder("no mark", "10"), "no mark");
    // The mark is "#" unless a third argument names another, and a mark that was not asked for
    // stays in the text.
    EXPECT_EQ(ReplacePlaceholder("# beat $", "9", '$'), "# beat 9");
}

TEST(TextLines, StripRichTextDropsKnownTagsOnly) {
    EXPECT_EQ(StripRichText("<size=50>Note:</size> Change it."), "Note: Change it.");
    EXPECT_EQ(StripRichText("<b>Bold</b> <color=#ff0000>red</color>"), "Bold red");
    EXPECT_EQ(StripRichText("3 < 4 and <unknown> stays"), "3 < 4 and <unknown> stays");
    // Without a closing ">" there is no tag to remove, even though "size" is a known name.
    EXPECT_EQ(StripRichText("unclosed <size=50"), "unclosed <size=50");
}

TEST(TextLines, Utf8PrefixNeverCutsASequence) {
    EXPECT_EQ(Utf8Prefix("10 OVER MATCH", 2), "10");
    // A count beyond the end returns the whole text, while zero or less returns nothing.
    EXPECT_EQ(Utf8Prefix("10", 5), "10");
    EXPECT_EQ(Utf8Prefix("10", 0), "");
    EXPECT_EQ(Utf8Prefix("10", -3), "");
    // Two Devanagari code points of three bytes each.
    EXPECT_EQ(Utf8Prefix("\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8", 2), "\xE0\xA4\xB9\xE0\xA4\xBF");
    // A damaged sequence at the end is taken whole rather than split.
    EXPECT_EQ(Utf8Prefix("a\xE0\xA4", 2), "a\xE0\xA4");
}

} // namespace
} // namespace cricket
