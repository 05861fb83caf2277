#pragma once

#include <array>
#include <cstdint>

#include "host/media/types.h"

// From NV12 to the bytes blue, green, red, 255. Each routine converts whole 2 x 2 blocks, as far as both the picture
// and the destination reach, and gives the number of rows written.

namespace Video {

struct PixelRows {
    std::uint8_t* bits;
    int pitch;
    int width;
    int height;
};

// In coarse integers: the brightest grey of a movie comes out as 253.
int ConvertNv12ToBgrxBt601(const PixelRows& destination, const media::Picture& picture);
int ConvertNv12ToBgrxBt709(const PixelRows& destination, const media::Picture& picture);

enum class ColorMatrix { Bt709 = 0, Bt601 = 2, Bt2020 = 4 };

/// Rows give red, green and blue; columns take luma, U and V. Chroma is scaled as luma is, by 219 levels.
using YuvMatrix = std::array<std::array<float, 3>, 3>;
/// An unknown selector means BT.709.
YuvMatrix MakeYuvToRgbMatrix(ColorMatrix selector);

int ConvertNv12ToBgra(const PixelRows& destination, const media::Picture& picture, ColorMatrix selector);

}  // namespace Video
