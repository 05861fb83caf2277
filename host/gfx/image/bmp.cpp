/*
 * Turns an uncompressed BMP file into an `Image`, reading header fields at fixed offsets and
 * checking dimensions, format and file length before it touches a pixel.
 */
#include <cstdlib>
#include <cstring>

#include "host/gfx/image/codecs.h"

namespace gfx {
namespace {

constexpr std::size_t kPixelOffsetAt = 10;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kBitCountAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kHeaderSize = 54;
constexpr std::size_t kRowAlignment = 4;

template <class Number>
Number Field(std::span<const std::uint8_t> file, std::size_t offset) {
    // Copied rather than cast, because an offset such as 18 need not be aligned for the number.
    // The caller has to have checked that the file reaches that far.
    Number value;
    std::memcpy(&value, &file[offset], sizeof value);
    return value;
}

}  // namespace

std::optional<Image> DecodeBmp(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderSize)
        return std::nullopt;
    const std::int64_t width = Field<std::int32_t>(file, kWidthAt);
    const std::int64_t signedHeight = Field<std::int32_t>(file, kHeightAt);
    // Taken in 64 bits, where even the most negative 32-bit height has an absolute value.
    const std::int64_t height = std::abs(signedHeight);
    const int bits = Field<std::uint16_t>(file, kBitCountAt);
    if (!IsImageSize(width, height) || (bits != 24 && bits != 32) || Field<std::uint32_t>(file, kCompressionAt) != 0)
        return std::nullopt;

    const std::size_t pixelBytes = bits / 8;
    // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes, so (9 + 3) / 4 * 4 = 12.
    const std::size_t pitch = (width * pixelBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const std::size_t first = Field<std::uint32_t>(file, kPixelOffsetAt);
    if (first + pitch * height > file.size())
        return std::nullopt;

    Image image(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < image.height; ++y) {
        // A positive height stores the bottom row first, a negative one the top row.
        const std::uint8_t* pixel = &file[first + pitch * (signedHeight < 0 ? y : image.height - 1 - y)];
        for (int x = 0; x < image.width; ++x, pixel += pixelBytes)
            image.At(x, y) = kBlack | pixel[2] << 16 | pixel[1] << 8 | pixel[0];
    }
    return image;
}

}  // namespace gfx
