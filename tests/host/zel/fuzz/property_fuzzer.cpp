#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/zel/property.h"

namespace {

/// Every node read as each kind of value, as the game's records read them.
void ReadEverything(const ZelNode* node) {
    for (ZelNode* child = zel_property_node_traverse(node, ZelStep::FirstChild); child;
         child = zel_property_node_traverse(child, ZelStep::NextSibling)) {
        const std::string_view name = zel_property_node_name(child);
        zel::ReadOr(child, {}, std::int8_t{0});
        zel::ReadOr(child, {}, std::uint32_t{0});
        zel::ReadOr(child, {}, std::int64_t{0});
        zel::ReadOr(child, {}, 0.0);
        zel::ReadText(child, {});
        zel::ValueCount(child);
        if (!name.empty())
            ReadEverything(child);
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-properties. What reads also writes, and what is written reads
/// back as the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const ZelTree tree = zel_property_read_memory({reinterpret_cast<const char*>(data), size}, &error);
    if (!tree)
        return 0;
    ReadEverything(tree.get());
    const std::string written = zel_property_write(tree.get());
    const ZelTree again = zel_property_read_memory(written, &error);
    if (!again || zel_property_write(again.get()) != written)
        std::abort();
    return 0;
}
