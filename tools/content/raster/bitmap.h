#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// ARGB pixels with premultiplied alpha, top row first.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int width, int height, std::uint32_t fill = 0);

    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Bitmap&) const = default;
};

Bitmap Crop(const Bitmap& bitmap, const PixelRect& rect);

/// The smallest rectangle around all that is not transparent, grown by the margin as far as the
/// bitmap reaches. Its size is 0 for a blank bitmap.
PixelRect InkBounds(const Bitmap& bitmap, int margin = 0);

/// The pixels with straight alpha. Transparent ones beside ink take its colour, so that bilinear
/// sampling draws no dark fringe.
std::vector<std::uint32_t> StraightPixels(const Bitmap& bitmap);

std::string EncodePng(const Bitmap& bitmap);

/// Draws an SVG document into a bitmap of the given size. Throws when it is not valid.
Bitmap RasterizeSvg(const std::string& svg, int width, int height);

}  // namespace content
