#include "qz2d/render/sampled_texels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "host/gfx/rects.h"

namespace QZ2D {
namespace {

constexpr int kTriangleCorners = 3;
/// A bilinear tap reads the texels on either side of its point.
constexpr int kTapReach = 1;
/// The texels an axis reads: its own span and, where it wraps, the strip it reaches at the other edge.
constexpr int kMostSpans = 2;

struct Span {
    int first = 0;
    int end = 0;
};

struct AxisSpans {
    std::array<Span, kMostSpans> spans;
    int count = 0;
};

bool IsBounded(gfx::Filter filter) {
    return filter == gfx::Filter::Point || filter == gfx::Filter::Linear;
}

/// Of the texel that holds the coordinate, or of the one that follows; clamped coordinates read the edge.
int TexelAt(float coordinate, int size, bool following) {
    const float scaled = std::clamp(coordinate, 0.0f, 1.0f) * static_cast<float>(size);
    return static_cast<int>(following ? std::ceil(scaled) : std::floor(scaled));
}

/// The texels along one axis between two coordinates. An axis that does not clamp is bounded only while the
/// coordinates stay within the texture; a wrapping one then also reads the far edge where a tap reaches past the
/// near one.
std::optional<AxisSpans> SpansOf(float low, float high, int size, gfx::Address address) {
    if (!std::isfinite(low) || !std::isfinite(high))
        return std::nullopt;
    if (address != gfx::Address::Clamp && (low < 0 || high > 1))
        return std::nullopt;
    const int first = TexelAt(low, size, false) - kTapReach;
    const int end = TexelAt(high, size, true) + kTapReach;
    AxisSpans axis;
    if (address == gfx::Address::Wrap && first < 0 && end > size) {
        axis.spans[axis.count++] = {0, size};  // its taps reach past both edges: every texel of the axis
        return axis;
    }
    axis.spans[axis.count++] = {std::max(first, 0), std::min(end, size)};
    if (address == gfx::Address::Wrap && first < 0)
        axis.spans[axis.count++] = {size + first, size};
    if (address == gfx::Address::Wrap && end > size)
        axis.spans[axis.count++] = {0, end - size};
    return axis;
}

bool AddTexelsOf(std::span<const gfx::TexturedVertex> corners, const gfx::SamplerState& sampler, const gfx::Rect& level,
                 std::vector<gfx::Rect>& rects) {
    const auto [left, right] = std::ranges::minmax(corners, {}, &gfx::TexturedVertex::u);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &gfx::TexturedVertex::v);
    const auto across = SpansOf(left.u, right.u, level.right, sampler.addressU);
    const auto down = SpansOf(top.v, bottom.v, level.bottom, sampler.addressV);
    if (!across || !down)
        return false;
    for (const Span& columns : std::span(across->spans).first(across->count))
        for (const Span& rows : std::span(down->spans).first(down->count))
            rects.push_back(gfx::Intersection({columns.first, rows.first, columns.end, rows.end}, level));
    return true;
}

}  // namespace

bool FindSampledTexels(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices,
                       const gfx::SamplerState& sampler, const gfx::Texture& texture, std::vector<gfx::Rect>& rects) {
    rects.clear();
    if (texture.LevelCount() != 1 || !IsBounded(sampler.minFilter) || !IsBounded(sampler.magFilter) || vertices.empty())
        return false;
    const std::size_t group = primitive == gfx::Primitive::TriangleList ? kTriangleCorners : vertices.size();
    for (std::size_t first = 0; first + group <= vertices.size(); first += group)
        if (!AddTexelsOf(vertices.subspan(first, group), sampler, texture.Bounds(), rects))
            return false;
    return true;
}

}  // namespace QZ2D
