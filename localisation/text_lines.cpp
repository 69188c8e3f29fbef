/*
 * Plain string helpers for the localised texts, with no state shared between calls. SplitTextLines
 * turns a whole resource into a list whose index is the text number. ReferenceKey trims a label's
 * text and passes it through AsciiUpper to get a lookup key. The other helpers work on one text at
 * a time, filling placeholders, dropping tags or cutting to a length, and they build on nothing
 * but their arguments.
 */
#include "localisation/text_lines.h"

#include <array>

namespace cricket {

std::vector<std::string> SplitTextLines(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break ends at the end of the text. The start then moves past
        // the end and the loop stops. An empty line in the middle is kept: "a\n\nb" gives "a", ""
        // and "b", so b stays number 2.
        if (end == std::string_view::npos) end = text.size();
        std::string line;
        line.reserve(end - start);
        for (size_t i = start; i < end; ++i)
            if (text[i] != '\r') line.push_back(text[i]);
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string ReferenceKey(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const size_t first = text.find_first_not_of(kBlanks);
    // Without this return a text of blanks alone would pass npos to substr, which throws.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return AsciiUpper(text.substr(first, last - first + 1));
}

std::string ReplacePlaceholder(std::string_view text, std::string_view value, char placeholder) {
    std::string out;
    out.reserve(text.size() + value.size());
    for (char c : text) {
        if (c == placeholder)
            out.append(value);
        else
            out.push_back(c);
    }
    return out;
}

std::string StripRichText(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kTags = {"size", "color", "b", "i"};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                // Opening and closing tags are reduced to the same bare name: "</size>" and
                // "<size=50>" both become "size". A '<' with no '>' after it, or with an unknown
                // name, is copied as an ordinary character.
                if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
                tag = tag.substr(0, tag.find('='));
                bool known = false;
                for (std::string_view name : kTags)
                    known = known || tag == name;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::string_view Utf8Prefix(std::string_view text, int count) {
    if (count < 1) return {};
    size_t i = 0;
    int taken = 0;
    while (i < text.size() && taken < count) {
        // The first byte is taken unconditionally, so the loop advances even if the text starts
        // with a continuation byte.
        ++i;
        // Continuation bytes belong to the character before them.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        ++taken;
    }
    return text.substr(0, i);
}

} // namespace cricket
