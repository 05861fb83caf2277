#include "host/gfx/level_atlas.h"

#include <algorithm>

namespace gfx {
namespace {

constexpr int kClearColumn = 1;
/// A sampler held to level 0 of a levelled texture filters as it does at each of the levelled texture's own levels,
/// where the driver rounds otherwise for a texture of one level. The atlas's second level is never made or read.
constexpr int kAtlasLevels = 2;

}  // namespace

float LevelAtlas::U(float u, int level) const {
    const Rect& place = places[level];
    return (static_cast<float>(place.left) + u * static_cast<float>(place.Width())) /
           static_cast<float>(texture->Width());
}

float LevelAtlas::V(float v, int level) const {
    const Rect& place = places[level];
    return (static_cast<float>(place.top) + v * static_cast<float>(place.Height())) /
           static_cast<float>(texture->Height());
}

LevelAtlas MakeLevelAtlas(const Texture& levelled) {
    LevelAtlas atlas;
    const int levels = std::min(levelled.LevelCount(), LevelAtlas::kMostLevels);
    if (levels < 2)
        return atlas;
    int right = 0;
    for (int level = 1; level < levels; ++level) {
        const Rect size = levelled.Bounds(level);
        const int left = level == 1 ? 0 : right + kClearColumn;
        atlas.places[level] = {left, 0, left + size.Width(), size.Height()};
        right = atlas.places[level].right;
    }
    atlas.texture =
        Texture::CreateRenderTarget(right, levelled.Bounds(1).Height(), levelled.Desc().format, kAtlasLevels);
    if (atlas.texture)
        atlas.levels = levels;
    return atlas;
}

}  // namespace gfx
