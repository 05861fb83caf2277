#include "qz2d/render/sampled_texels.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/gfx/rects.h"

namespace QZ2D {
namespace {

constexpr int kTriangleCorners = 3;
/// A bilinear tap reads the texels on either side of its point.
constexpr int kTapReach = 1;

bool IsBounded(gfx::Filter filter) {
    return filter == gfx::Filter::Point || filter == gfx::Filter::Linear;
}

/// Of the texel that holds the coordinate, or of the one that follows; clamped coordinates read the edge.
int TexelAt(float coordinate, int size, bool following) {
    const float scaled = std::clamp(coordinate, 0.0f, 1.0f) * static_cast<float>(size);
    return static_cast<int>(following ? std::ceil(scaled) : std::floor(scaled));
}

std::optional<gfx::Rect> TexelsOf(std::span<const gfx::TexturedVertex> corners, bool clamps, const gfx::Rect& level) {
    const auto [left, right] = std::ranges::minmax(corners, {}, &gfx::TexturedVertex::u);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &gfx::TexturedVertex::v);
    for (const float coordinate : {left.u, right.u, top.v, bottom.v})
        if (!std::isfinite(coordinate) || (!clamps && (coordinate < 0 || coordinate > 1)))
            return std::nullopt;
    return gfx::Intersection(
        {TexelAt(left.u, level.right, false) - kTapReach, TexelAt(top.v, level.bottom, false) - kTapReach,
         TexelAt(right.u, level.right, true) + kTapReach, TexelAt(bottom.v, level.bottom, true) + kTapReach},
        level);
}

}  // namespace

bool FindSampledTexels(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices,
                       const gfx::SamplerState& sampler, const gfx::Texture& texture, std::vector<gfx::Rect>& rects) {
    rects.clear();
    if (texture.LevelCount() != 1 || !IsBounded(sampler.minFilter) || !IsBounded(sampler.magFilter) || vertices.empty())
        return false;
    const bool clamps = sampler.addressU == gfx::Address::Clamp && sampler.addressV == gfx::Address::Clamp;
    const std::size_t group = primitive == gfx::Primitive::TriangleList ? kTriangleCorners : vertices.size();
    for (std::size_t first = 0; first + group <= vertices.size(); first += group) {
        const auto rect = TexelsOf(vertices.subspan(first, group), clamps, texture.Bounds());
        if (!rect)
            return false;
        rects.push_back(*rect);
    }
    return true;
}

}  // namespace QZ2D
