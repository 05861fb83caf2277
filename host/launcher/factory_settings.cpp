#include "host/launcher/factory_settings.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>

#include "host/zel/fs.h"
#include "host/zel/property.h"
#include "host/zel/time.h"

namespace launcher {
namespace {

using Block = std::vector<std::byte>;

/// The simulated knobs use the whole 16-bit range.
constexpr std::uint32_t kKnobMaximum = 0xFFFF;
constexpr std::size_t kKnobMaximaSize = 4;
constexpr std::size_t kClockSetFlagSize = 1;

Block LittleEndian(std::initializer_list<std::uint32_t> values, int width) {
    Block block;
    for (const std::uint32_t value : values) {
        for (int byte = 0; byte < width; ++byte)
            block.push_back(static_cast<std::byte>(value >> 8 * byte));
    }
    return block;
}

/// A block is unset while its first `markSize` bytes are zero. A file that is there but whose block cannot be read as
/// the game reads it, of the block's own size, holds the cabinet's own settings, damaged: it is left as it is for the
/// game, which says so as it reads it and asks for the settings again, where the factory's would take their place
/// unseen.
bool SupplyBlock(const std::string& name, std::size_t markSize, const Block& block) {
    const std::string file = "/dev/nvram/rb_" + name + ".xml";
    const std::string node = "/cabinet/" + name;
    if (zel_fs_stat(file)) {
        Block stored(block.size());
        const ZelTree read = zel_property_read_file(file);
        if (!read || std::cmp_not_equal(zel_property_node_read(read.get(), node, ZelType::Bytes, stored), block.size()))
            return true;
        const auto zero = [](std::byte b) { return b == std::byte{}; };
        if (!std::ranges::all_of(std::span(stored).first(markSize), zero))
            return true;
    }
    const ZelTree tree = zel_property_create();
    zel_property_node_create(tree.get(), ZelType::Bytes, node, block);
    return zel_property_write_file(tree.get(), file) >= 0;
}

}  // namespace

bool SupplyFactorySettings() {
    const Block maximaThenMinima = LittleEndian({kKnobMaximum, kKnobMaximum, 0, 0, 0, 0, 0, 0}, sizeof(std::uint16_t));
    const Block setThenOffset = LittleEndian({1, static_cast<std::uint32_t>(zel::ZoneOffset())}, sizeof(std::uint32_t));
    return SupplyBlock("io", kKnobMaximaSize, maximaThenMinima) &&
           SupplyBlock("clock", kClockSetFlagSize, setThenOffset);
}

}  // namespace launcher
