#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The tree the small XML reader builds: every node has a text ("_text"), every element also a name
// ("_name"), attributes ("@name") and, per child element name, the list of those children in document order.
//
// The text, the name, the attributes and the child lists are kept apart rather than in one dictionary, so a
// child element that happens to be called "_text" or "@x" cannot overwrite the node's own text or
// attributes. `Get` still answers with the dictionary keys the team files are described with.
namespace cricket {

class XMLNode;

// The children of one name, in document order.
class XMLNodeList {
public:
    // Appends a node; returns the new count.
    size_t Push(XMLNode node);
    // Removes and returns the last node; nothing when the list is empty.
    std::optional<XMLNode> Pop();

    size_t Count() const;
    bool Empty() const;
    // nullptr past the end.
    const XMLNode* At(size_t index) const;
    XMLNode* At(size_t index);
    XMLNode& Back();

    std::vector<XMLNode>::const_iterator begin() const;
    std::vector<XMLNode>::const_iterator end() const;

private:
    std::vector<XMLNode> nodes_;
};

// An attribute's value: its text, or true for a name written without a value in an empty element
// (<player isKeeper/>).
using XMLAttribute = std::variant<std::string, bool>;

class XMLNode {
public:
    // The root of a document: text only, no name.
    XMLNode() = default;
    // An element.
    explicit XMLNode(std::string name) : name_(std::move(name)), isElement_(true) {}

    bool IsElement() const { return isElement_; }
    // Empty for the root.
    const std::string& Name() const { return name_; }

    const std::string& Text() const { return text_; }
    void AppendText(std::string_view text) { text_ += text; }
    void SetText(std::string text) { text_ = std::move(text); }

    // --- Attributes (without the "@") ---
    const XMLAttribute* Attribute(std::string_view name) const;
    // The attribute's text; `fallback` when it is absent or a bare flag.
    std::string_view AttributeText(std::string_view name, std::string_view fallback = {}) const;
    void SetAttribute(std::string_view name, XMLAttribute value);
    size_t AttributeCount() const { return attributes_.size(); }

    // --- Children ---
    // The list of children with that name; nullptr when there is none.
    const XMLNodeList* Children(std::string_view name) const;
    // The list of children with that name, made empty when there is none yet.
    XMLNodeList& ChildList(std::string_view name);
    // Child `index` of that name; nullptr when missing, so paths can be followed without checks:
    // root.Child("cricket") then ->Child("team", 3).
    const XMLNode* Child(std::string_view name, size_t index = 0) const;
    size_t ChildListCount() const { return children_.size(); }

    // --- The dictionary view ---
    // "_text" (every node), "_name" (elements), "@attr", or a child name.
    using ValueRef =
        std::variant<std::monostate, const std::string*, const XMLAttribute*, const XMLNodeList*>;
    ValueRef Get(std::string_view key) const;
    bool Has(std::string_view key) const { return !std::holds_alternative<std::monostate>(Get(key)); }

private:
    std::string name_;
    std::string text_;
    bool isElement_ = false;
    std::map<std::string, XMLAttribute, std::less<>> attributes_;
    std::map<std::string, XMLNodeList, std::less<>> children_;
};

// Defined here, where XMLNode is complete.
inline size_t XMLNodeList::Count() const {
    return nodes_.size();
}
inline bool XMLNodeList::Empty() const {
    return nodes_.empty();
}

} // namespace cricket
