/*
 * Paints a synthetic camera picture of three bands: colour bars, a grey ramp and a row of cells
 * with one marked. Each band gives a colour per column, which Adjust passes through the picture
 * properties as a camera would apply them. FillRows then repeats that row down the band.
 */
#include "host/media/test_picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace media {
namespace {

using Rgb = std::array<float, 3>;

constexpr Rgb kBars[] = {{0.75f, 0.75f, 0.75f}, {0.75f, 0.75f, 0.1f}, {0.1f, 0.75f, 0.75f}, {0.1f, 0.75f, 0.1f},
                         {0.75f, 0.1f, 0.75f},  {0.75f, 0.1f, 0.1f},  {0.1f, 0.1f, 0.75f}};
constexpr Rgb kGround = {0.1f, 0.12f, 0.25f};
constexpr Rgb kMarker = {0.95f, 0.65f, 0.35f};
constexpr int kBarCount = std::size(kBars);
// In pixels. A sharpness offset of 1 gives an edge of 1, 0 gives 5 and -1 gives 9.
constexpr int kSoftestEdge = 8;

// Works on the colour differences first, then on each channel's level. With all offsets at 0 the
// colour comes out as it went in, apart from rounding.
gfx::Color Adjust(const Rgb& rgb, const PropertyOffsets& offsets) {
    using enum PictureProperty;
    const auto of = [&](PictureProperty property) { return offsets[static_cast<std::size_t>(property)]; };
    const float luma = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
    // An offset of 1 is half a turn of the colour circle.
    const float angle = of(Hue) * std::numbers::pi_v<float>;
    // A saturation offset of -0.5 or a ColorEnable offset of -1 makes this 0, which leaves pure
    // grey; a saturation offset of 0.5 doubles the colour.
    const float strength = (1 + 2 * of(Saturation)) * (1 + of(ColorEnable));
    const float blue = ((rgb[2] - luma) * std::cos(angle) - (rgb[0] - luma) * std::sin(angle)) * strength;
    const float red = ((rgb[2] - luma) * std::sin(angle) + (rgb[0] - luma) * std::cos(angle)) * strength;
    const float warmth = of(WhiteBalance) / 4;
    // The green factors are 0.299 / 0.587 and 0.114 / 0.587, which keep the luma the same while
    // hue and saturation change.
    const Rgb turned = {luma + red + warmth, luma - 0.509f * red - 0.194f * blue, luma + blue - warmth};

    // Starts as the alpha; three shifts carry it to the top byte and give 0xFFRRGGBB.
    gfx::Color color = 0xFF;
    for (float level : turned) {
        // Contrast turns about the middle: 0.75 at an offset of 0.5 becomes 0.875, while 0.5
        // stays.
        level = ((level - 0.5f) * (1 + of(Contrast)) + 0.5f + of(Brightness)) * (1 + of(Gain));
        // Clamped first, since a negative base would give no number. A gamma offset of 1 makes the
        // exponent 0.5, so 0.25 brightens to 0.5.
        level = std::pow(std::clamp(level, 0.0f, 1.0f), std::exp2(-of(Gamma) - of(BacklightCompensation) / 2));
        color = color << 8 | static_cast<gfx::Color>(std::lround(level * 255));
    }
    return color;
}

Rgb Mix(const Rgb& from, const Rgb& to, float share) {
    return {std::lerp(from[0], to[0], share), std::lerp(from[1], to[1], share), std::lerp(from[2], to[2], share)};
}

/// Fills rows with the colour that `colorAt` gives each column.
void FillRows(gfx::Image& image, int top, int bottom, const auto& colorAt) {
    // The costly colour sums run once per column, and the other rows are copies. This row is
    // written even for an empty band, so top must lie inside the image.
    for (int x = 0; x < image.width; ++x)
        image.At(x, top) = colorAt(x);
    for (int y = top + 1; y < bottom; ++y)
        std::copy_n(&image.At(0, top), image.width, &image.At(0, y));
}

}  // namespace

gfx::Image DrawTestPicture(Size size, int pose, const PropertyOffsets& offsets) {
    gfx::Image image(size.width, size.height);
    const float edge = 1 + kSoftestEdge * (1 - offsets[static_cast<std::size_t>(PictureProperty::Sharpness)]) / 2;
    // At a height of 720 the bands start at rows 0, 480 and 600.
    FillRows(image, 0, size.height * 4 / 6, [&](int x) {
        const int bar = x * kBarCount / size.width;
        const float intoBar = static_cast<float>(x - bar * size.width / kBarCount);
        // Blends in from the bar to the left: at a width of 700 and an edge of 5, column 102 is 2
        // pixels into bar 1 and takes 0.4 of its colour. The first bar blends with itself and so
        // has no edge.
        return Adjust(Mix(kBars[std::max(bar - 1, 0)], kBars[bar], std::min(intoBar / edge, 1.0f)), offsets);
    });
    FillRows(image, size.height * 4 / 6, size.height * 5 / 6, [&](int x) {
        const float level = static_cast<float>(x) / static_cast<float>(size.width);
        return Adjust({level, level, level}, offsets);
    });
    // At a width of 1200 a cell is 100 wide, so pose 3 marks columns 300 to 399. A pose outside 0
    // to 11 marks none.
    FillRows(image, size.height * 5 / 6, size.height,
             [&](int x) { return Adjust(x * kTestPicturePoses / size.width == pose ? kMarker : kGround, offsets); });
    return image;
}

}  // namespace media
