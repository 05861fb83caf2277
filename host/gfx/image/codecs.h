/*
 * Declares the decoders for single file formats and the size check that they share.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "host/gfx/image.h"

namespace gfx {

std::optional<Image> DecodePng(std::span<const std::uint8_t> file);
std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> file);
/// Uncompressed, with 24 or 32 bits a pixel.
std::optional<Image> DecodeBmp(std::span<const std::uint8_t> file);

// Takes 64-bit numbers, so that unsigned 32-bit sizes from a file arrive without turning negative.
constexpr bool IsImageSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxTextureSize && height <= kMaxTextureSize;
}

}  // namespace gfx
