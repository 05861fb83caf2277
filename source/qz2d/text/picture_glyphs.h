#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qz2d {

/// One of the icons that a text shows through a character code; content/fonts/pictures.xml lists them.
struct PictureGlyph {
    int size = 0;  ///< Of the text that shows it.
    std::uint16_t code = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
};

/// Read from the data tree on first use, by any thread. Empty while it is not there.
std::span<const PictureGlyph> GetPictureGlyphs();

/// A byte 0x00 or 0xFF is followed by how often it repeats; any other stands for itself. Gives exactly `count`
/// values, the missing ones 0.
std::vector<std::uint8_t> UnpackCoverage(std::span<const std::uint8_t> packed, std::size_t count);

}  // namespace qz2d
