#include "host/gfx/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "host/gfx/image/codecs.h"

namespace gfx {
namespace {

struct Codec {
    std::string_view signature;
    std::optional<Image> (*decode)(std::span<const std::uint8_t>);
};

constexpr Codec kCodecs[] = {{"\x89PNG", DecodePng}, {"\xFF\xD8\xFF", DecodeJpeg}, {"BM", DecodeBmp}};

struct Tap {
    int source;
    float weight;
};

/// The source pixels that make up one pixel of a row that changes its length.
std::vector<Tap> TapsOf(int index, int fromLength, int toLength) {
    // The window is the pixel's own footprint, but never less than one source pixel, which makes
    // it a linear interpolation.
    const double scale = static_cast<double>(fromLength) / toLength;
    const double width = std::max(scale, 1.0);
    const double start = (index + 0.5) * scale - width / 2;
    std::vector<Tap> taps;
    for (int source = static_cast<int>(std::floor(start)); source < start + width; ++source) {
        const double covered = std::min(source + 1.0, start + width) - std::max<double>(source, start);
        taps.push_back({std::clamp(source, 0, fromLength - 1), static_cast<float>(covered / width)});
    }
    return taps;
}

/// Brings the rows to a new length and makes them the columns, so that twice does both directions.
Image ResizeRowsAndTranspose(const Image& image, int length) {
    constexpr std::array kShifts = {0, 8, 16, 24};
    Image result(image.height, length);
    for (int x = 0; x < length; ++x) {
        const std::vector<Tap> taps = TapsOf(x, image.width, length);
        for (int y = 0; y < image.height; ++y) {
            for (const int shift : kShifts) {
                float sum = 0.5f;
                for (const Tap& tap : taps)
                    sum += tap.weight * static_cast<float>(image.At(tap.source, y) >> shift & 0xFF);
                result.At(y, x) |= std::min(static_cast<Color>(sum), Color{0xFF}) << shift;
            }
        }
    }
    return result;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    for (const Codec& codec : kCodecs) {
        if (text.starts_with(codec.signature))
            return codec.decode(file);
    }
    return std::nullopt;
}

Image Resize(const Image& image, int width, int height) {
    if (image.IsEmpty() || !IsImageSize(width, height))
        return {};
    if (width == image.width && height == image.height)
        return image;
    return ResizeRowsAndTranspose(ResizeRowsAndTranspose(image, width), height);
}

}  // namespace gfx
