/*
 * Reads and writes PNG files through libpng's simplified interface, passing pixels as tightly
 * packed BGRA bytes, which are ARGB words on a little-endian machine.
 */
#include <png.h>

#include "host/gfx/image/codecs.h"

namespace gfx {

std::optional<Image> DecodePng(std::span<const std::uint8_t> file) {
    png_image png{.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size()))
        return std::nullopt;
    if (!IsImageSize(png.width, png.height)) {
        // Reading has begun but will not be finished, so the library's state is released here;
        // `png_image_finish_read` releases it itself, even when it fails.
        png_image_free(&png);
        return std::nullopt;
    }
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    png.format = PNG_FORMAT_BGRA;
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
        return std::nullopt;
    return image;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    if (image.IsEmpty())
        return {};
    png_image png{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(image.width),
                  .height = static_cast<png_uint_32>(image.height),
                  .format = PNG_FORMAT_BGRA,
                  .flags = PNG_IMAGE_FLAG_FAST};
    // An upper bound for the encoded size. The write replaces it with the number of bytes used, to
    // which the buffer is then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<std::uint8_t> file(size);
    if (!png_image_write_to_memory(&png, file.data(), &size, 0, image.pixels.data(), 0, nullptr))
        return {};
    file.resize(size);
    file.shrink_to_fit();
    return file;
}

}  // namespace gfx
