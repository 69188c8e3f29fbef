/*
 * Holds the tree the XML reader builds: each node owns its attributes and, per child name, a list
 * that owns the child nodes. Lookups hand out pointers, references or views into that storage
 * instead of copies, and report a missing entry as nullptr, a fallback or an empty variant. Such a
 * pointer is good only while the node lives and its list is not changed.
 */
#include "modes/xml/xml_node.h"

namespace cricket {

size_t XMLNodeList::Push(XMLNode node) {
    nodes_.push_back(std::move(node));
    return nodes_.size();
}

std::optional<XMLNode> XMLNodeList::Pop() {
    if (nodes_.empty()) return std::nullopt;
    XMLNode last = std::move(nodes_.back());
    nodes_.pop_back();
    return last;
}

const XMLNode* XMLNodeList::At(size_t index) const {
    return index < nodes_.size() ? &nodes_[index] : nullptr;
}

// Push may move the whole vector, so a pointer from here must not be kept across a Push to the
// same list.
XMLNode* XMLNodeList::At(size_t index) {
    return index < nodes_.size() ? &nodes_[index] : nullptr;
}

// The list must not be empty; unlike At, this does no check.
XMLNode& XMLNodeList::Back() {
    return nodes_.back();
}

std::vector<XMLNode>::const_iterator XMLNodeList::begin() const {
    return nodes_.begin();
}

std::vector<XMLNode>::const_iterator XMLNodeList::end() const {
    return nodes_.end();
}

const XMLAttribute* XMLNode::Attribute(std::string_view name) const {
    const auto found = attributes_.find(name);
    return found == attributes_.end() ? nullptr : &found->second;
}

// The result is a view of the stored string, so it ends with the attribute's value; a caller that
// keeps it has to copy it.
std::string_view XMLNode::AttributeText(std::string_view name, std::string_view fallback) const {
    const XMLAttribute* value = Attribute(name);
    if (!value) return fallback;
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    return fallback;
}

void XMLNode::SetAttribute(std::string_view name, XMLAttribute value) {
    const auto found = attributes_.find(name);
    // A repeated attribute takes its last value.
    if (found != attributes_.end()) {
        found->second = std::move(value);
    } else {
        attributes_.emplace(std::string(name), std::move(value));
    }
}

const XMLNodeList* XMLNode::Children(std::string_view name) const {
    const auto found = children_.find(name);
    return found == children_.end() ? nullptr : &found->second;
}

XMLNodeList& XMLNode::ChildList(std::string_view name) {
    const auto found = children_.find(name);
    if (found != children_.end()) return found->second;
    // Map entries stay where they are when others are added, so a list returned earlier remains
    // valid while new names appear.
    return children_.emplace(std::string(name), XMLNodeList{}).first->second;
}

const XMLNode* XMLNode::Child(std::string_view name, size_t index) const {
    const XMLNodeList* list = Children(name);
    return list ? list->At(index) : nullptr;
}

XMLNode::ValueRef XMLNode::Get(std::string_view key) const {
    if (key == "_text") return &text_;
    if (key == "_name") {
        if (isElement_) return &name_;
        // The root reports no name at all rather than an empty one, so Has("_name") tells elements
        // from the root.
        return std::monostate{};
    }
    if (!key.empty() && key.front() == '@') {
        if (const XMLAttribute* value = Attribute(key.substr(1))) return value;
        return std::monostate{};
    }
    if (const XMLNodeList* list = Children(key)) return list;
    return std::monostate{};
}

} // namespace cricket
