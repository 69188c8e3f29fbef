#pragma once

#include "modes/xml/xml_node.h"

#include <cstddef>
#include <string_view>

// The small XML reader of the team files and the stored team lists. It is deliberately forgiving and
// simple, one pass with a stack of open elements:
// - "<?...?>" is skipped; "<![CDATA[...]]>" adds its content to the text unchanged; any other "<!" starts a
//   comment that runs to "-->".
// - Text is kept as written: no entity references are decoded and whitespace is preserved. A node's text is
//   added when the next tag name is complete, so text after the last tag is not kept.
// - A closing tag closes the innermost open element whatever its name (stored lists close their outer
//   elements in reverse order); a closing tag with nothing open is ignored.
// - Inside a tag only the blank separates parts; a value runs from a quote to the next quote of either
//   kind; an attribute without a value is true in an empty element and empty text otherwise.
// Whatever the input, it returns a tree: input that ends inside a tag, a quoted value, a comment, character
// data or a processing instruction ends the document there, and each such problem gets one log line.
namespace cricket {

class XMLParser {
public:
    // Elements nested deeper than this are read past without being kept (their text goes to the deepest
    // kept element), so a hostile file cannot exhaust the stack when the tree is copied or freed.
    static constexpr size_t kMaxDepth = 256;

    // The characters the grammar is made of.
    static constexpr char LT = '<';
    static constexpr char GT = '>';
    static constexpr char SPACE = ' ';
    static constexpr char QUOTE = '"';
    static constexpr char QUOTE2 = '\'';
    static constexpr char SLASH = '/';
    static constexpr char QMARK = '?';
    static constexpr char EQUALS = '=';
    static constexpr char NOT = '!';
    static constexpr char DASH = '-';
    static constexpr char SQR = ']';

    // What the last Parse met that a well-formed document would not have.
    struct Issues {
        size_t strayClosingTags = 0;
        size_t elementsTooDeep = 0;
        bool endedInsideConstruct = false;
        bool Any() const { return strayClosingTags > 0 || elementsTooDeep > 0 || endedInsideConstruct; }
    };

    // The root node: text only, with the top-level elements as its children.
    XMLNode Parse(std::string_view content);
    const Issues& LastIssues() const { return issues_; }

private:
    Issues issues_;
};

} // namespace cricket
