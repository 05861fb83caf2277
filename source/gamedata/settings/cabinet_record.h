#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

// Each settings block is a file of its own, "/dev/nvram/rb_<name>.xml", that holds the block's
// bytes in one node. Main thread only.

/// Replaces the file as a whole, so that a power cut leaves either the old block or the new one.
bool SaveCabinetRecord(std::string_view name, std::span<const std::uint8_t> data);
/// True when the stored block has exactly the size of `data`, which is otherwise left unchanged.
/// A file that is there but of no use earns a warning.
bool LoadCabinetRecord(std::string_view name, std::span<std::uint8_t> data);
/// The same for a block that has had several sizes. Gives the size that it read, or 0.
std::size_t LoadCabinetRecord(std::string_view name, std::span<std::uint8_t> data,
                              std::initializer_list<std::size_t> sizes);

namespace gamedata {

/// Saves a block of cabinet_blocks.h, the bookkeeping, the tax or the e-money settings under its name.
template <class Block>
bool SaveCabinetBlock(const Block& block);
/// Loads such a block, but for the e-money settings, and brings its fields into their ranges. On failure it is left
/// unchanged.
template <class Block>
bool LoadCabinetBlock(Block& block);

}  // namespace gamedata
