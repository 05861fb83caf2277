#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "host/gfx/types.h"

namespace qz2d {

/// A texture of white glyph chips, filled shelf by shelf. A transparent border keeps each from its neighbours.
class ChipTexture {
public:
    ChipTexture(int width, int height);

    /// Where the picture went, without its border; nothing when there is no room.
    std::optional<gfx::Rect> Add(int width, int height, int pitch, std::span<const std::uint8_t> alpha);
    void Reset() { m_x = m_y = m_shelfHeight = 0; }

    /// Null for a size that cannot be had.
    const gfx::TexturePtr& GetTexture() const { return m_texture; }
    /// In hundredths of a percent.
    int GetUsage() const;

private:
    gfx::TexturePtr m_texture;
    int m_x = 0, m_y = 0;
    int m_shelfHeight = 0;
};

/// All of something, in hundredths of a percent.
inline constexpr int kFullUsage = 10000;

}  // namespace qz2d
