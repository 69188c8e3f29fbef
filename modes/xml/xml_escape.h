#pragma once

#include <string>
#include <string_view>

// Text written into XML by hand: which characters become entities, kept in one place for every writer.
namespace cricket {

enum class XMLEscapes {
    // "&", '"' and "'": what would end a quoted attribute value early, and the "&" that starts an escape.
    // The team lists.
    Quotes,
    // The quotes and "&", and "<" and ">" too: safe in element text as well as in values. The match save.
    All,
};

// The entity `c` is written as, or empty when it is written as itself.
constexpr std::string_view XMLEntity(char c, XMLEscapes escapes) {
    switch (c) {
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    case '<':
        return escapes == XMLEscapes::All ? "&lt;" : "";
    case '>':
        return escapes == XMLEscapes::All ? "&gt;" : "";
    default:
        return "";
    }
}

// Appends `text` to `out`, each character that `escapes` covers as its entity.
inline void AppendXMLEscaped(std::string& out, std::string_view text, XMLEscapes escapes) {
    for (const char c : text) {
        const std::string_view entity = XMLEntity(c, escapes);
        if (entity.empty())
            out += c;
        else
            out += entity;
    }
}

} // namespace cricket
