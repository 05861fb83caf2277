#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "host/gfx/image.h"

namespace {

/// Pictures up to this many pixels are also resized, as a model's textures are.
constexpr std::size_t kLargestResized = 512 * 512;

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-pictures. An input is a picture file. A picture that is read has
/// its pixels, survives a resize and is written as a PNG that reads back as itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = gfx::DecodeImage(std::span(data, size));
    if (!image)
        return 0;
    if (image->width < 1 || image->height < 1 || image->width > gfx::kMaxTextureSize ||
        image->height > gfx::kMaxTextureSize || image->pixels.size() != std::size_t(image->width) * image->height)
        std::abort();
    if (image->pixels.size() <= kLargestResized) {
        const gfx::Image smaller = gfx::Resize(*image, image->width / 2 + 1, image->height / 3 + 1);
        if (smaller.width != image->width / 2 + 1 || smaller.height != image->height / 3 + 1)
            std::abort();
    }
    const std::vector<std::uint8_t> png = gfx::EncodePng(*image);
    if (gfx::DecodeImage(png) != image)
        std::abort();
    return 0;
}
