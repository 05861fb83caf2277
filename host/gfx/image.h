#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/gfx/types.h"

namespace gfx {

/// The largest width or height of a texture or a decoded picture.
inline constexpr int kMaxTextureSize = 8192;

/// A picture in memory: ARGB words with straight alpha, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;

    Image() = default;
    Image(int imageWidth, int imageHeight, Color fill = kTransparent)
        : width(imageWidth), height(imageHeight), pixels(static_cast<std::size_t>(imageWidth) * imageHeight, fill) {}

    bool IsEmpty() const { return pixels.empty(); }
    Color& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

/// Reads a PNG, JPEG or BMP file; nothing when the bytes are none of these, damaged or too large.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> file);

/// The bytes of a PNG file; empty for an empty image.
std::vector<std::uint8_t> EncodePng(const Image& image);

/// The image at another size: areas are averaged when it shrinks, interpolated when it grows.
Image Resize(const Image& image, int width, int height);

}  // namespace gfx
