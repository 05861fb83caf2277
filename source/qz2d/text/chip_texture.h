#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/gfx/types.h"

namespace qz2d {

/// A texture of white glyph chips, filled shelf by shelf. A transparent border keeps each from its neighbours.
/// The texture is only as tall as its shelves: it doubles, up to the height that the set was given, and each taller
/// one starts with what the last held.
class ChipTexture {
public:
    ChipTexture(int width, int height);

    /// Where the picture went, without its border; nothing when there is no room.
    std::optional<gfx::Rect> Add(int width, int height, int pitch, std::span<const std::uint8_t> alpha);
    void Reset() { m_x = m_y = m_shelfHeight = 0; }

    /// Null for a size that cannot be had. Another one once it grows.
    const gfx::TexturePtr& GetTexture() const { return m_texture; }
    /// In hundredths of a percent of the height given.
    int GetUsage() const;

private:
    /// Makes the texture at least that tall, keeping what it holds.
    void Grow(int rows);

    int m_width = 0;
    int m_height = 0;  ///< The most that the texture may grow to.
    gfx::TexturePtr m_texture;
    /// Every texel of the texture by rows, as written: its alpha, or none where nothing was written, which stays zero.
    std::vector<std::optional<std::uint8_t>> m_alpha;
    int m_x = 0, m_y = 0;
    int m_shelfHeight = 0;
};

/// All of something, in hundredths of a percent.
inline constexpr int kFullUsage = 10000;

}  // namespace qz2d
