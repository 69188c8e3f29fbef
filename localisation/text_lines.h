#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reading the text resources: one text per line.
namespace cricket {

// The lines of a text resource: a byte-order mark at the start is dropped, every '\n' ends a line, and every
// carriage return is removed, so a file saved with "\r\n" (or mangled into "\r\r\n" by a second conversion)
// reads with the same line numbers as one saved with "\n". A final line break does not add an empty last
// line. Line numbers are what the texts are addressed by, so nothing here may ever merge or split lines.
std::vector<std::string> SplitTextLines(std::string_view text);

// Upper case for the reference lookups: ASCII letters only, so UTF-8 texts of the other scripts pass through
// unchanged whatever the machine's locale.
std::string AsciiUpper(std::string_view text);

// The key a label's text is looked up by in the reference list: upper case, without leading and trailing
// blanks and tabs (an invisible trailing blank in a design-time label must not lose its translation).
std::string ReferenceKey(std::string_view text);

// Every '#' replaced by `value`.
std::string ReplacePlaceholder(std::string_view text, std::string_view value, char placeholder = '#');

// The text without rich-text tags ("<size=50>Note:</size>" gives "Note:"), for labels that draw plain
// text. Only the tag names the texts use are removed (size, color, b, i); any other '<' stays.
std::string StripRichText(std::string_view text);

// The first `count` characters (code points) of a UTF-8 text, never cut inside a sequence; the whole text
// when it is shorter, nothing for a count below 1.
std::string_view Utf8Prefix(std::string_view text, int count);

} // namespace cricket
