#pragma once

#include <array>

#include "host/gfx/texture.h"
#include "host/gfx/types.h"

namespace gfx {

/// A levelled texture's lower levels kept apart, side by side along the top of level 0 of one texture, so that a
/// device that draws into one target at a time makes all of them in one pass: level n's texel (x, y) is the atlas's
/// (`places[n].left` + x, y). A column of clear texels lies between two levels, which a read beyond a level's left
/// edge takes in place of the edge's own texels: for pictures that are clear there or read away from there.
struct LevelAtlas {
    static constexpr int kMostLevels = 16;

    TexturePtr texture;
    int levels = 0;  ///< Of the texture whose lower levels it holds.
    std::array<Rect, kMostLevels> places{};

    explicit operator bool() const { return texture != nullptr; }
    /// A coordinate of the levelled texture, from 0 to 1 across it, as the same place of level `level` in the atlas.
    float U(float u, int level) const;
    float V(float v, int level) const;
};

/// The atlas for a render target's lower levels, with storage of its own; empty for a target of one level.
LevelAtlas MakeLevelAtlas(const Texture& levelled);

}  // namespace gfx
