/*
 * Makes, measures and converts pictures whose pixels are 32-bit words with alpha in the top byte
 * and colours multiplied by it. RasterizeSvg has librsvg and cairo draw into such a picture, while
 * StraightPixels divides the alpha out again, as EncodePng needs. The Bitmap constructor checks
 * the size, which covers the pictures made by Crop and RasterizeSvg as well.
 */
#include "tools/content/raster/bitmap.h"

#include <librsvg/rsvg.h>
#include <png.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "host/vem/package_format.h"

namespace content {
namespace {

constexpr std::uint32_t kColorBits = 0x00FFFFFF;

// Divides each colour by alpha, rounding to nearest: 0x80400000 has alpha 128 and red 64, so red
// becomes (64 * 255 + 64) / 128 = 128. The min keeps a colour larger than its alpha from spilling
// into the next channel.
std::uint32_t Unpremultiply(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0 || alpha == 255)
        return pixel;
    std::uint32_t straight = alpha << 24;
    for (const int shift : {16, 8, 0})
        straight |= std::min(255u, ((pixel >> shift & 255) * 255 + alpha / 2) / alpha) << shift;
    return straight;
}

// Alpha is the top byte, so the largest word is the most opaque pixel and colour only breaks ties.
// The result is 0 when all the neighbours are clear.
std::uint32_t MostOpaqueAround(const Bitmap& bitmap, int x, int y) {
    std::uint32_t best = 0;
    for (int row = std::max(y - 1, 0); row <= std::min(y + 1, bitmap.height - 1); ++row) {
        for (int column = std::max(x - 1, 0); column <= std::min(x + 1, bitmap.width - 1); ++column)
            best = std::max(best, bitmap.At(column, row));
    }
    return best;
}

// Takes over the error and frees it on the way out; the exception has its own copy of the message
// by then.
[[noreturn]] void ThrowSvgError(GError* error) {
    const std::unique_ptr<GError, decltype(&g_error_free)> owner(error, g_error_free);
    throw std::runtime_error(error ? error->message : "the drawing cannot be rendered");
}

}  // namespace

Bitmap::Bitmap(int width, int height, std::uint32_t fill) : width(width), height(height) {
    // Zero is allowed and gives an empty picture. Negative sizes must stop here, before the cast
    // below turns them into huge ones.
    if (std::min(width, height) < 0 || std::max(width, height) > vem::format::kMaxPageSide)
        throw std::runtime_error("a picture cannot be " + std::to_string(width) + " by " + std::to_string(height));
    pixels.assign(static_cast<std::size_t>(width) * height, fill);
}

// The rectangle must lie inside the bitmap, as its coordinates are used unchecked here.
Bitmap Crop(const Bitmap& bitmap, const PixelRect& rect) {
    Bitmap part(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x)
            part.At(x, y) = bitmap.At(rect.x + x, rect.y + y);
    }
    return part;
}

// Right and bottom are exclusive, and the margin stops at the picture's edges. Ink in columns 5 to
// 9 of 12 with a margin of 3 gives left 2, right 12 instead of 13, and so a width of 10.
PixelRect InkBounds(const Bitmap& bitmap, int margin) {
    int left = bitmap.width, top = bitmap.height, right = 0, bottom = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.At(x, y) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    // Any ink makes right at least 1, so 0 means an empty picture.
    if (right == 0)
        return {};
    left = std::max(left - margin, 0);
    top = std::max(top - margin, 0);
    return {left, top, std::min(right + margin, bitmap.width) - left, std::min(bottom + margin, bitmap.height) - top};
}

std::vector<std::uint32_t> StraightPixels(const Bitmap& bitmap) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(bitmap.pixels.size());
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint32_t pixel = bitmap.At(x, y);
            // A clear pixel takes the colour of its most opaque neighbour but keeps alpha 0.
            // Filtering that mixes the two at an edge then does not pull in black.
            pixels.push_back(pixel != 0 ? Unpremultiply(pixel)
                                        : Unpremultiply(MostOpaqueAround(bitmap, x, y)) & kColorBits);
        }
    }
    return pixels;
}

std::string EncodePng(const Bitmap& bitmap) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = bitmap.width;
    image.height = bitmap.height;
    // On a little-endian machine an ARGB word lies in memory as B, G, R, A.
    image.format = PNG_FORMAT_BGRA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // An upper bound, so one write is enough; the call then sets size to the bytes used, and the
    // string is cut to that.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, StraightPixels(bitmap).data(), 0, nullptr))
        throw std::runtime_error(image.message);
    bytes.resize(size);
    bytes.shrink_to_fit();
    return bytes;
}

Bitmap RasterizeSvg(const std::string& svg, int width, int height) {
    Bitmap bitmap(width, height);
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> document(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error), g_object_unref);
    if (!document)
        ThrowSvgError(error);

    // Cairo draws directly into the bitmap's pixels without owning them, so they must not be
    // reallocated while the surface is in use. Its ARGB32 format is premultiplied, which is why
    // Bitmap's pixels are too.
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.pixels.data()), CAIRO_FORMAT_ARGB32,
                                            width, height, width * static_cast<int>(sizeof(std::uint32_t))),
        cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(document.get(), context.get(), &viewport, &error))
        ThrowSvgError(error);
    // Drawing that cairo still holds back has to reach the pixels before the bitmap is handed out.
    cairo_surface_flush(surface.get());
    return bitmap;
}

}  // namespace content
