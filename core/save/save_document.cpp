/*
 * Builds save text through DocumentWriter and reads such text back into a tree of Nodes, with
 * converters between text and int, bool and float. The writer appends straight to one output
 * string and does no nesting checks, so callers must pair Open with Close and BeginEmpty with
 * EndEmpty. Reading goes from ParseDocument into a recursive-descent Parser, whose methods share
 * one position that only moves forward. The grammar is a narrow subset of XML matched to the
 * writer's exact spacing, so comments, declarations and indented tags are refused. The first
 * failure ends the parse with a message and byte position.
 */
#include "core/save/save_document.h"

#include "modes/xml/xml_escape.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cricket::save {

namespace {

void AppendInt(std::string& out, int value) {
    // The longest int, "-2147483648", takes 11 characters, so to_chars cannot run out of room. It
    // writes no terminator, hence the append up to result.ptr.
    char buf[16];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

} // namespace

void DocumentWriter::Open(std::string_view name) {
    out_ += '<';
    out_ += name;
    out_ += '>';
}

void DocumentWriter::Close(std::string_view name) {
    out_ += "</";
    out_ += name;
    out_ += '>';
}

void DocumentWriter::Value(std::string_view name, std::string_view text) {
    Open(name);
    AppendXMLEscaped(out_, text, XMLEscapes::All);
    Close(name);
}

void DocumentWriter::Value(std::string_view name, int value) {
    Open(name);
    AppendInt(out_, value);
    Close(name);
}

void DocumentWriter::Value(std::string_view name, bool value) {
    // The explicit string_view matters: a bare literal is a const char*, which converts to bool in
    // preference to string_view, so this overload would call itself without end.
    Value(name, std::string_view(value ? "True" : "False"));
}

// Leaves the tag unfinished so that Attribute calls can follow; nothing else may be written until
// EndEmpty. BeginEmpty("b"), Attribute("n", 5), EndEmpty() gives <b n="5" />.
void DocumentWriter::BeginEmpty(std::string_view name) {
    out_ += '<';
    out_ += name;
}

void DocumentWriter::Attribute(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    AppendXMLEscaped(out_, value, XMLEscapes::All);
    out_ += '"';
}

void DocumentWriter::Attribute(std::string_view name, int value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    AppendInt(out_, value);
    out_ += '"';
}

void DocumentWriter::Attribute(std::string_view name, bool value) {
    Attribute(name, std::string_view(value ? "True" : "False"));
}

void DocumentWriter::Attribute(std::string_view name, float value) {
    Attribute(name, std::string_view(FloatText(value)));
}

void DocumentWriter::EndEmpty() {
    out_ += " />";
}

// Searches direct children only and returns the first match when names repeat. The pointer refers
// into this node, so it must not outlive the node or a change to its children.
const Node* Node::Child(std::string_view childName) const {
    for (const Node& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

const std::string* Node::Attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return &value;
    return nullptr;
}

namespace {

class Parser {
public:
    Parser(std::string_view text, std::string& error) : s_(text), error_(error) {}

    bool Document(Node& root) {
        if (s_.size() > kMaxBytes) return Fail("the document is too large");
        if (!Element(root, 0)) return false;
        // The root must span the whole input: even a trailing newline fails here.
        if (pos_ != s_.size()) return Fail("text after the root element");
        return true;
    }

private:
    // Returns false in every case, so callers can report and leave in one statement. The position
    // is zero-based and is where reading stopped: "<a></b>" reports byte 6, just past the wrong
    // name.
    bool Fail(const char* why) {
        error_ = why;
        error_ += " at byte ";
        error_ += std::to_string(pos_);
        return false;
    }

    static bool NameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    }

    bool Name(std::string& out) {
        const size_t start = pos_;
        while (pos_ < s_.size() && NameChar(s_[pos_]))
            ++pos_;
        if (pos_ == start) return Fail("a name was expected");
        out.assign(s_.substr(start, pos_ - start));
        return true;
    }

    bool Expect(char c) {
        if (pos_ >= s_.size() || s_[pos_] != c) return Fail("an unexpected character or end");
        ++pos_;
        return true;
    }

    // Text up to `stop`, entities decoded; no '<' or '>' raw inside.
    bool Text(std::string& out, char stop) {
        while (pos_ < s_.size() && s_[pos_] != stop) {
            const char c = s_[pos_];
            if (c == '<' || c == '>' || (stop == '"' && c == '"')) return Fail("a raw markup character");
            if (c != '&') {
                out += c;
                ++pos_;
                continue;
            }
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool known = false;
            // Each entity is decoded once and the position jumps past it, so "&amp;lt;" yields the
            // text "&lt;" and not "<".
            for (const auto& [entity, ch] : kEntities) {
                if (s_.substr(pos_, entity.size()) == entity) {
                    out += ch;
                    pos_ += entity.size();
                    known = true;
                    break;
                }
            }
            if (!known) return Fail("an unknown entity");
        }
        // On success the position rests on the stop character, which the caller consumes.
        if (pos_ >= s_.size()) return Fail("the document ends early");
        return true;
    }

    bool Element(Node& node, size_t depth) {
        // The root has depth 0. The limit bounds the recursion, so deeply nested input fails with
        // a message before it can exhaust the stack.
        if (depth >= kMaxDepth) return Fail("elements nested too deep");
        if (!Expect('<') || !Name(node.name)) return false;
        for (;;) {
            if (pos_ >= s_.size()) return Fail("the document ends inside a tag");
            if (s_[pos_] == '>') {
                ++pos_;
                break;
            }
            // Must be tested before the single space below, since an attribute starts with a space
            // too. Exactly one space is accepted in both places.
            if (s_.substr(pos_, 3) == " />") {
                pos_ += 3;
                return true;
            }
            if (!Expect(' ')) return false;
            std::pair<std::string, std::string> attribute;
            if (!Name(attribute.first) || !Expect('=') || !Expect('"') || !Text(attribute.second, '"') ||
                !Expect('"'))
                return false;
            node.attributes.push_back(std::move(attribute));
        }
        // Content: text or child elements, then the matching closing tag.
        for (;;) {
            if (pos_ >= s_.size()) return Fail("the document ends inside an element");
            if (s_[pos_] != '<') {
                // Text appends, so pieces around children join up: "a<b />c" leaves "ac" in the
                // node.
                if (!Text(node.text, '<')) return false;
                continue;
            }
            if (s_.substr(pos_, 2) == "</") {
                pos_ += 2;
                std::string closing;
                if (!Name(closing)) return false;
                if (closing != node.name) return Fail("a closing tag does not match");
                return Expect('>');
            }
            node.children.emplace_back();
            // The reference to the new child stays valid because no sibling is added until this
            // call returns.
            if (!Element(node.children.back(), depth + 1)) return false;
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::string& error_;
};

} // namespace

bool ParseDocument(std::string_view text, Node& root, std::string& error) {
    // Clears whatever an earlier parse left. After a failure the root holds the part read so far,
    // so use it only when the result is true.
    root = Node{};
    return Parser(text, error).Document(root);
}

bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    // The whole text must be consumed: "12x" returns false although out already holds 12, so read
    // out only on success. Leading spaces and a plus sign are refused, as are values outside int's
    // range.
    return result.ec == std::errc() && result.ptr == end;
}

bool ParseBool(std::string_view text, bool& out) {
    if (text == "True")
        out = true;
    else if (text == "False")
        out = false;
    else
        return false;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    // strtof needs a terminated string; the texts are short numbers, anything long is not one.
    if (text.empty() || text.size() > 40) return false;
    char buf[48];
    text.copy(buf, text.size());
    buf[text.size()] = '\0';
    char* end = nullptr;
    const float value = std::strtof(buf, &end);
    // Rejects trailing characters, and also "inf", "nan" and overflowing numbers such as "1e999".
    // Unlike ParseInt, a failure leaves out untouched.
    if (end != buf + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string FloatText(float value) {
    // Nine significant digits read back to the same float. (The text is printf's "%.9g", written without its
    // format parsing and locale: the save is rebuilt after every ball.)
    char buf[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // Widening to double is exact, so the nine digits describe the float itself: 0.1f becomes
    // "0.100000001". The result has no terminator, so the string is built from the pointer range.
    const auto written =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 9);
    return std::string(buf, written.ptr);
#else
    // A standard library without floating-point to_chars (the browser build's).
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
#endif
}

} // namespace cricket::save
