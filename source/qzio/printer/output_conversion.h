#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {
struct Image;
}

namespace qzio {

/// A card is composed upright, and printed with rows and columns exchanged.
inline constexpr int kCardPageWidth = 712;
inline constexpr int kCardPageHeight = 1072;

/// What the printer is given for one card: its image, and the pattern for its coating.
struct OutputConversion {
    static constexpr int kPlainMode = 0;
    /// Modes below this use one of the printer's own patterns; the others make one from the card's picture.
    static constexpr int kFirstPictureMode = 7;
    static constexpr int kLastMode = 16;
    static constexpr int kNoRawFile = -1;
    static constexpr int kRawFileCount = 24;
    static constexpr int kBytesPerPixel = 3;
    static constexpr std::size_t kImageBytes = std::size_t{kCardPageWidth} * kCardPageHeight * kBytesPerPixel;

    static constexpr bool IsMode(int mode) { return mode >= kPlainMode && mode <= kLastMode; }
    bool NeedsRawFile() const { return mode >= kFirstPictureMode; }
    /// The mode is known.
    bool IsValid() const;
    /// As the printer's library names it. Only for a valid block.
    std::uint16_t GetPatternNumber() const;

    int mode = kPlainMode;
    int rawFileNumber = kNoRawFile;
    float factor = 0.75f;
    std::vector<std::uint8_t> image;  ///< 1072 x 712, as blue, green, red.
};

/// Fills the block's image from a rendered page, in the storage that the image has, and writes its pattern file if it
/// needs one; a pattern file that cannot be written is left out. False, for a page of the wrong size or an unknown
/// mode, leaves no image.
bool ConvertCardPage(const gfx::Image& page, OutputConversion& output);

}  // namespace qzio
