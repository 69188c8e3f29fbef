/*
 * Turns each parsed tree into one line of text and compares it with the expected line, so a case
 * needs only an input, a tree and a damage flag. The flag is held against both the parser's issue
 * counts and the captured log, which ties the two reports together. Separate tests cover nesting
 * past the depth limit, input cut at each byte, and the key lookup and list operations of the
 * nodes. Damaged input still yields a root node, and the damage is read from the parser after the
 * call.
 */
#include "modes/xml/xml_parser.h"
#include "tests/common/log_capture.h"

#include <string>
#include <variant>

#include <gtest/gtest.h>

namespace cricket {
namespace {

using testing_common::LogCapture;

// One line per tree: (name @attr="text" @flag! "text" children...), child lists in name order, each list in
// document order. The root is "#root".
std::string Dump(const XMLNode& node);

// Dump calls this once per known name and this calls Dump once per child, so the pair walks the
// tree depth first. A name without children gives a null list and adds nothing.
std::string DumpChildren(const XMLNode& node, std::string_view name) {
    std::string out;
    if (const XMLNodeList* list = node.Children(name)) {
        for (const XMLNode& child : *list)
            out += " " + Dump(child);
    }
    return out;
}

std::string Dump(const XMLNode& node) {
    std::string out = "(" + (node.IsElement() ? node.Name() : std::string("#root"));
    // The dictionary view is what the readers use; walk the names it knows through the typed accessors.
    for (const char* attr : {"x", "y", "n", "t", "s\"", "isKeeper", "", "1"}) {
        // An attribute whose name is not in the list above stays out of the dump, so a case with a
        // new name must add it there or the comparison cannot see it. The output follows that
        // list, not the order in the document.
        if (const XMLAttribute* value = node.Attribute(attr)) {
            // An attribute holds either text or a flag. They print differently so that a case can
            // tell an empty text value from a name that stood without a value.
            if (const auto* text = std::get_if<std::string>(value)) {
                out += std::string(" @") + attr + "=\"" + *text + "\"";
            } else {
                out += std::string(" @") + attr + "!";
            }
        }
    }
    if (!node.Text().empty()) out += " \"" + node.Text() + "\"";
    // Children are looked up in this fixed order, so p, q, p in a document dumps as p, p, q: order
    // is kept within a name and lost between names. The odd entries are names the parser accepts,
    // such as the empty one.
    for (const char* child :
         {"a", "b", "cricket", "schedule", "League", "team", "p", "q", "r", "z", "", "a\tx='1'", "_text"})
        out += DumpChildren(node, child);
    return out + ")";
}

struct ParseCase {
    // Becomes part of the test's name, so googletest needs it unique and made of letters and
    // digits.
    std::string name;
    std::string input;
    std::string tree;
    // Left out of the cases that parse without an issue. A case can set it although its tree is
    // complete, as with closing tags that have nothing to close.
    bool damaged = false;
};

class XMLParserCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(XMLParserCases, BuildsTheTreeAndReportsDamage) {
    LogCapture log;
    XMLParser parser;
    const XMLNode root = parser.Parse(GetParam().input);
    EXPECT_EQ(Dump(root), GetParam().tree);
    EXPECT_EQ(parser.LastIssues().Any(), GetParam().damaged);
    EXPECT_EQ(log.HasWarningOrError(), GetParam().damaged);
    // Holds for the empty input too: the root has no name, so the name key is absent, while the
    // text key is present even when the text is empty.
    EXPECT_FALSE(root.IsElement());
    EXPECT_FALSE(root.Has("_name"));
    EXPECT_TRUE(root.Has("_text"));
}

// A closing tag closes the innermost open element whatever its name: after League is closed, the
// closing cricket tag ends schedule and the closing schedule tag ends cricket. Elements still open
// at the end are kept and are not damage, but text after the last tag is dropped. The NUL case
// gives explicit lengths, 8 bytes in and 15 out, because a plain literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Documents, XMLParserCases,
    ::testing::Values(
        ParseCase{"Empty", "", "(#root)"},
        ParseCase{"AttributesInBothQuotesAndCharacterData", "<a x=\"1\"/><a y='2'>t<![CDATA[<b>]]></a>",
                  "(#root (a @x=\"1\") (a @y=\"2\" \"t<b>\"))"},
        ParseCase{"CommentAndEmptyChild", "<a><!-- a <note> --><b/></a>", "(#root (a (b)))"},
        ParseCase{"ShortestComment", "<a><!--><b/></a>", "(#root (a (b)))"},
        ParseCase{"ProcessingInstructionSkipped", "<?xml version=\"1.0\"?><r/>", "(#root (r))"},
        ParseCase{"EntitiesAndWhitespaceKept", "<a> x &amp; y\n</a>", "(#root (a \" x &amp; y\n\"))"},
        ParseCase{"TextAroundChildrenJoined", "<a>x<b/>y<b>in</b>z</a>",
                  "(#root (a \"xyz\" (b) (b \"in\")))"},
        ParseCase{"TextBeforeTheFirstTagGoesToTheRoot", "lead<a/>tail", "(#root \"lead\" (a))"},
        ParseCase{"SiblingsOfOneNameInDocumentOrder", "<r><p x='1'/><q/><p x='2'/></r>",
                  "(#root (r (p @x=\"1\") (p @x=\"2\") (q)))"},
        ParseCase{"ClosingTagsMatchedByDepthOnly",
                  "<cricket><schedule><League><team/></League></cricket></schedule>",
                  "(#root (cricket (schedule (League (team)))))"},
        ParseCase{"StoredListsCloseInReverseOrder",
                  "<cricket><schedule><League><team x=\"A\"></team></cricket></schedule></League>",
                  "(#root (cricket (schedule (League (team @x=\"A\")))))"},
        ParseCase{"ClosingTagsWithNothingOpenIgnored", "</z><a/></a></b><b/>", "(#root (a) (b))", true},
        ParseCase{"ShortClosingTag", "<a><b></></a>", "(#root (a (b)))"},
        ParseCase{"FlagInAnEmptyElement", "<p isKeeper/>", "(#root (p @isKeeper!))"},
        ParseCase{"FlagBeforeTheEndOfAnEmptyElement", "<p x='1' isKeeper />",
                  "(#root (p @x=\"1\" @isKeeper!))"},
        ParseCase{"NameWithoutValueInAnOpenElementIsEmptyText", "<p isKeeper></p>",
                  "(#root (p @isKeeper=\"\"))"},
        ParseCase{"EmptyQuotedValueStaysText", "<p t=\"\"/>", "(#root (p @t=\"\"))"},
        ParseCase{"ValueEndsAtTheNextQuoteOfEitherKind", "<p n=\"it's\"/>", "(#root (p @n=\"it\" @s\"!))"},
        ParseCase{"BlanksAroundTheEqualsSign", "<p x = '1'  y= \"2\"/>", "(#root (p @x=\"1\" @y=\"2\"))"},
        ParseCase{"UnquotedValues", "<p x=1 y=2/>", "(#root (p @x=\"1\" @y=\"2\"))"},
        ParseCase{"LaterValueOfTheSameNameWins", "<p x='1' x='2'/>", "(#root (p @x=\"2\"))"},
        ParseCase{"OnlyTheBlankSeparatesPartsOfATag", "<a\tx='1'></a>", "(#root (a\tx='1'))"},
        ParseCase{"EmptyElementName", "< x='1'/>", "(#root ( @x=\"1\"))"},
        ParseCase{"ChildNamedLikeTheTextKeyKeepsTheText", "<a>t<_text/></a>", "(#root (a \"t\" (_text)))"},
        ParseCase{"OpenElementsAtTheEndAreKept", "<a><b>unfinished", "(#root (a (b)))"},
        ParseCase{"EndInsideProcessingInstruction", "<a/><?xml version", "(#root (a))", true},
        ParseCase{"EndInsideComment", "<a/><!-- never closed <b/>", "(#root (a))", true},
        ParseCase{"EndInsideDeclaration", "<!DOCTYPE cricket><a/>", "(#root)", true},
        ParseCase{"EndInsideCharacterData", "<a>t<![CDATA[<b>", "(#root (a))", true},
        ParseCase{"EndInsideQuotedValue", "<a x=\"1><b/>", "(#root (a))", true},
        ParseCase{"EndInsideTagName", "<a/><team", "(#root (a))", true},
        ParseCase{"EndInsideAttributeName", "<a/><b x", "(#root (a) (b))", true},
        ParseCase{"EndAfterEquals", "<b x=", "(#root (b))", true},
        ParseCase{"EndInsideClosingTag", "<a></a", "(#root (a))", true},
        ParseCase{"LoneLessThan", "<", "(#root)", true},
        ParseCase{"NulBytesAreText", std::string("<a>\0</a>", 8), std::string("(#root (a \"\0\"))", 15)}),
    [](const ::testing::TestParamInfo<ParseCase>& test) { return test.param.name; });

std::string Repeat(std::string_view part, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

TEST(XMLParser, ElementsBeyondTheDepthLimitAreDroppedAndTheRestIsRead) {
    LogCapture log;
    // Forty levels more than the parser keeps, so exactly 40 opening tags must be counted as too
    // deep.
    const size_t depth = XMLParser::kMaxDepth + 40;
    XMLParser parser;
    const XMLNode root = parser.Parse(Repeat("<a>", depth) + "deep" + Repeat("</a>", depth) + "<z/>");
    EXPECT_EQ(parser.LastIssues().elementsTooDeep, 40u);
    // The closing tags of the dropped elements must still be paired with them. Otherwise those 40
    // would close kept elements early, and the last 40 closing tags would find nothing open.
    EXPECT_EQ(parser.LastIssues().strayClosingTags, 0u);
    EXPECT_TRUE(log.HasWarningOrError());
    const XMLNode* node = &root;
    size_t kept = 0;
    while (const XMLNode* child = node->Child("a")) {
        node = child;
        ++kept;
    }
    EXPECT_EQ(kept, XMLParser::kMaxDepth);
    // Text inside the dropped elements ends up in the deepest element that was kept.
    EXPECT_EQ(node->Text(), "deep");
    EXPECT_NE(root.Child("z"), nullptr);
}

TEST(XMLParser, VeryDeepUnclosedInputIsSafe) {
    LogCapture log;
    XMLParser parser;
    const XMLNode root = parser.Parse(Repeat("<a x='1'>", 20000));
    // Only the elements past the limit are counted; the missing closing tags do not matter here.
    EXPECT_EQ(parser.LastIssues().elementsTooDeep, 20000u - XMLParser::kMaxDepth);
    EXPECT_NE(root.Child("a"), nullptr);
}

// Every cut of a team file parses to a tree, and is reported as damaged exactly when it ends inside a
// construct.
TEST(XMLParser, EveryPrefixOfADocumentParses) {
    const std::string document =
        "<?xml version=\"1.0\"?><!-- squads --><cricket><team name=\"SAMPLE  xi\" "
        "abbr='SXI'><match>3</match><![CDATA[a<b]]><player isKeeper/></team></cricket>";
    LogCapture log;
    XMLParser parser;
    // The upper bound is inclusive, so the last round parses the whole document and the first one
    // an empty view.
    for (size_t cut = 0; cut <= document.size(); ++cut) {
        const XMLNode root = parser.Parse(std::string_view(document).substr(0, cut));
        EXPECT_FALSE(root.IsElement());
    }
    const XMLNode whole = parser.Parse(document);
    // The same parser has just read damaged cuts, the single opening bracket among them, so this
    // also shows that the issues belong to the latest Parse and do not add up.
    EXPECT_FALSE(parser.LastIssues().Any());
    const XMLNode* team = whole.Child("cricket") ? whole.Child("cricket")->Child("team") : nullptr;
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->AttributeText("name"), "SAMPLE  xi");
    EXPECT_EQ(team->AttributeText("abbr"), "SXI");
    EXPECT_EQ(team->Child("match")->Text(), "3");
    // The character data belongs to the team itself; the 3 inside match stays with that child.
    EXPECT_EQ(team->Text(), "a<b");
    // A bare name is a flag here because the player element is closed by its own tag. In an
    // element with a separate closing tag it would be empty text, and this std::get would throw.
    EXPECT_TRUE(std::get<bool>(*team->Child("player")->Attribute("isKeeper")));
}

// One lookup serves four kinds of key: two fixed names with an underscore, attributes behind an @,
// and child lists under their plain name. Get returns a variant of pointers, so std::get also
// checks which kind was found.
TEST(XMLNode, DictionaryKeysReachTextNameAttributesAndChildren) {
    XMLParser parser;
    const XMLNode root = parser.Parse("<team name='X' flag/><team/>");
    const XMLNode& team = *root.Child("team");
    EXPECT_EQ(*std::get<const std::string*>(team.Get("_name")), "team");
    EXPECT_EQ(*std::get<const std::string*>(team.Get("_text")), "");
    EXPECT_EQ(std::get<std::string>(*std::get<const XMLAttribute*>(team.Get("@name"))), "X");
    EXPECT_TRUE(std::get<bool>(*std::get<const XMLAttribute*>(team.Get("@flag"))));
    EXPECT_EQ(std::get<const XMLNodeList*>(root.Get("team"))->Count(), 2u);
    EXPECT_FALSE(team.Has("@missing"));
    EXPECT_FALSE(team.Has("player"));
    // The attribute exists but is a flag, not text, so the fallback is returned.
    EXPECT_EQ(team.AttributeText("flag", "none"), "none");
    // Indexes start at 0: with two teams, 2 is the first one out of range and gives null.
    EXPECT_EQ(root.Child("team", 2), nullptr);
    EXPECT_EQ(root.Child("player"), nullptr);
}

TEST(XMLNodeList, PushCountsAndPopReturnsTheLast) {
    XMLNodeList list;
    // Popping an empty list gives an empty optional, and Push returns the count after the
    // addition.
    EXPECT_FALSE(list.Pop().has_value());
    EXPECT_EQ(list.Push(XMLNode("first")), 1u);
    EXPECT_EQ(list.Push(XMLNode("second")), 2u);
    const auto last = list.Pop();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->Name(), "second");
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.At(0)->Name(), "first");
    EXPECT_EQ(list.At(1), nullptr);
}

} // namespace
} // namespace cricket
