#pragma once

#include <cstddef>

#include "host/gfx/types.h"

namespace gfx {

/// How a format lies in memory. An uncompressed one has blocks of one texel.
struct BlockLayout {
    int size = 1;
    int bytes = 0;  ///< 0 for a format that does not exist.

    constexpr int Count(int texels) const { return (texels + size - 1) / size; }
    constexpr int RowBytes(const Rect& rect) const { return Count(rect.Width()) * bytes; }
    constexpr int Rows(const Rect& rect) const { return Count(rect.Height()); }
    constexpr std::size_t Bytes(const Rect& rect) const {
        return static_cast<std::size_t>(RowBytes(rect)) * Rows(rect);
    }
    constexpr bool IsCompressed() const { return size > 1; }
};

constexpr BlockLayout BlocksOf(Format format) {
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8: return {1, 4};
        case Format::R5G6B5:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4: return {1, 2};
        case Format::A8:
        case Format::A4L4: return {1, 1};
        case Format::Dxt1: return {4, 8};
        case Format::Dxt5: return {4, 16};
        default: return {};
    }
}

/// Whether the texels are `Color` words, as those of every render target are.
constexpr bool HoldsColors(Format format) {
    return format == Format::A8R8G8B8 || format == Format::X8R8G8B8;
}

}  // namespace gfx
