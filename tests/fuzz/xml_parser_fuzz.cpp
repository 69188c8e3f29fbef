// Any bytes given to the XML reader give a tree: no crash, no leak, no undefined behaviour, and the
// structure it reports stays within its limits.
#include "modes/xml/xml_parser.h"
#include "platform/log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

size_t MeasureDepth(const cricket::XMLNode& node, size_t depth, const std::string_view& names) {
    size_t deepest = depth;
    for (const std::string_view name : {std::string_view("a"), std::string_view("team"), names}) {
        if (const cricket::XMLNodeList* list = node.Children(name)) {
            for (const cricket::XMLNode& child : *list) {
                const size_t d = MeasureDepth(child, depth + 1, names);
                if (d > deepest) deepest = d;
            }
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetLogSink([](platform::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    cricket::XMLParser parser;
    const cricket::XMLNode root = parser.Parse(input);
    if (root.IsElement() || !root.Name().empty()) std::abort();
    // The deepest chain of a few common names must respect the nesting limit.
    if (MeasureDepth(root, 0, "player") > cricket::XMLParser::kMaxDepth) std::abort();
    // The tree is a value: copies are independent and equal in shape.
    const cricket::XMLNode copy = root;
    if (copy.ChildListCount() != root.ChildListCount() || copy.Text() != root.Text()) std::abort();
    return 0;
}
