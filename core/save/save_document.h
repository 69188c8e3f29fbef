#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text form of the match save: nested elements with text or attributes, written without declaration,
// indentation or line breaks. Texts and attribute values escape & < > " ' so that any name reads back.
namespace cricket::save {

class DocumentWriter {
public:
    explicit DocumentWriter(std::string& out) : out_(out) {}
    void Open(std::string_view name);
    void Close(std::string_view name);
    void Value(std::string_view name, std::string_view text);
    void Value(std::string_view name, int value);
    void Value(std::string_view name, bool value);
    // An empty element with attributes: Begin, Attribute..., End.
    void BeginEmpty(std::string_view name);
    void Attribute(std::string_view name, std::string_view value);
    void Attribute(std::string_view name, int value);
    void Attribute(std::string_view name, bool value);
    void Attribute(std::string_view name, float value);
    void EndEmpty();

private:
    std::string& out_;
};

struct Node {
    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Node> children;

    const Node* Child(std::string_view childName) const;
    const std::string* Attribute(std::string_view attributeName) const;
};

// Strict reader of what DocumentWriter writes: one root element, matched closing tags, known entities
// only, no more than kMaxDepth levels or kMaxBytes. Any departure gives false and the reason in `error`.
constexpr size_t kMaxDepth = 16;
constexpr size_t kMaxBytes = 4u << 20;
bool ParseDocument(std::string_view text, Node& root, std::string& error);

// Number forms of the document. False when the text is not exactly such a number.
bool ParseInt(std::string_view text, int& out);
bool ParseBool(std::string_view text, bool& out);
bool ParseFloat(std::string_view text, float& out);
std::string FloatText(float value);

} // namespace cricket::save
