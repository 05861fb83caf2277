#include "qz2d/render/covering_quad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ranges>

#include "host/gfx/rects.h"

namespace QZ2D {
namespace {

/// How far, in pixels, the fourth corner may lie from where the other three put it.
constexpr float kCornerTolerance = 1.0f / 64;
/// How far, in texels, a pixel centre may lie from a texel centre, or a quad's scale from one, for a smooth filter
/// to read that texel alone to within a thousandth of a level.
constexpr float kTexelTolerance = 1.0f / (1 << 18);
constexpr int kChannels = 4;
constexpr int kAlphaChannel = 3;
/// Of red, green, blue and alpha in a colour.
constexpr std::array<int, kChannels> kShifts = {16, 8, 0, 24};

struct Point {
    float x, y;
};

Point At(const gfx::TexturedVertex& vertex) {
    return {vertex.x, vertex.y};
}

float Cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

Point Minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

bool SamePlace(const gfx::TexturedVertex& a, const gfx::TexturedVertex& b) {
    return a.x == b.x && a.y == b.y;
}

/// Whether the triangles are (a, b, c) and (c, b, d) of a parallelogram a, b, d, c, as the player lays out a picture.
bool IsParallelogram(std::span<const gfx::TexturedVertex, kQuadVertices> quad) {
    if (!SamePlace(quad[3], quad[2]) || !SamePlace(quad[4], quad[1]))
        return false;
    const float farX = quad[1].x + quad[2].x - quad[0].x, farY = quad[1].y + quad[2].y - quad[0].y;
    return std::abs(quad[5].x - farX) <= kCornerTolerance && std::abs(quad[5].y - farY) <= kCornerTolerance;
}

/// Whether every pixel of the area has its centre in the parallelogram spanned from corner 0 by corners 1 and 2.
bool Covers(std::span<const gfx::TexturedVertex, kQuadVertices> quad, const gfx::Rect& area) {
    const Point origin = At(quad[0]);
    const Point across = Minus(At(quad[1]), origin), down = Minus(At(quad[2]), origin);
    const float determinant = Cross(across, down);
    if (determinant == 0)
        return false;
    // The outline of the area's pixels: their centres lie within it.
    const float left = static_cast<float>(area.left) - 0.5f, right = static_cast<float>(area.right) - 0.5f;
    const float top = static_cast<float>(area.top) - 0.5f, bottom = static_cast<float>(area.bottom) - 0.5f;
    for (const Point corner : {Point{left, top}, Point{right, top}, Point{left, bottom}, Point{right, bottom}}) {
        const Point offset = Minus(corner, origin);
        const float s = Cross(offset, down) / determinant, t = Cross(across, offset) / determinant;
        if (s < 0 || s > 1 || t < 0 || t > 1)
            return false;
    }
    return true;
}

/// Whether `texels` lies within the tolerance of a whole number.
bool IsWhole(float texels) {
    return std::abs(texels - std::round(texels)) <= kTexelTolerance;
}

/// Along one axis: the quad's edge at `position` reads `texel` there, and it spans as many texels as pixels.
bool LaysTexelsOnPixels(float position, float texel, float pixels, float texels) {
    return std::abs(texels - pixels) <= kTexelTolerance && IsWhole(texel - position - 0.5f);
}

float Channel(gfx::Color color, int channel) {
    return static_cast<float>(color >> kShifts[channel] & 0xFF) / 255;
}

/// The point `part` rows of `whole` of the way from `from` to `to`, at the texel row coordinate `v`. Whole numbers of
/// rows over pixels of the same size come out exact.
gfx::TexturedVertex Between(const gfx::TexturedVertex& from, const gfx::TexturedVertex& to, float part, float whole,
                            float v) {
    const auto at = [&](float a, float b) { return a + (b - a) * part / whole; };
    return {at(from.x, to.x), at(from.y, to.y), at(from.z, to.z), from.color, from.u, v};
}

}  // namespace

std::optional<gfx::Rect> UprightPixels(std::span<const gfx::TexturedVertex, kQuadVertices> quad,
                                       const gfx::Rect& bounds) {
    const bool upright =
        (quad[1].y == quad[0].y && quad[2].x == quad[0].x) || (quad[1].x == quad[0].x && quad[2].y == quad[0].y);
    if (!upright || !IsParallelogram(quad))
        return std::nullopt;
    const auto [left, right] = std::minmax({quad[0].x, quad[1].x, quad[2].x});
    const auto [top, bottom] = std::minmax({quad[0].y, quad[1].y, quad[2].y});
    const auto edge = [](float position) { return static_cast<int>(std::ceil(position)); };
    return gfx::Intersection(bounds, {edge(left), edge(top), edge(right), edge(bottom)});
}

VertexBox BoxOf(std::span<const gfx::TexturedVertex> vertices) {
    const auto [left, right] = std::ranges::minmax(vertices | std::views::transform(&gfx::TexturedVertex::x));
    const auto [top, bottom] = std::ranges::minmax(vertices | std::views::transform(&gfx::TexturedVertex::y));
    return {left, top, right, bottom};
}

bool LiesOutside(std::span<const gfx::TexturedVertex> vertices, const gfx::Rect& area) {
    if (area.IsEmpty())
        return true;
    const auto [left, top, right, bottom] = BoxOf(vertices);
    // The area's pixel centres run from its left and top edges to one short of its right and bottom ones.
    return right < static_cast<float>(area.left) - 0.5f || left > static_cast<float>(area.right) - 0.5f ||
           bottom < static_cast<float>(area.top) - 0.5f || top > static_cast<float>(area.bottom) - 0.5f;
}

bool LaysTexelsOnPixels(std::span<const gfx::TexturedVertex, kQuadVertices> quad, int width, int height) {
    const gfx::TexturedVertex &origin = quad[0], &across = quad[1], &down = quad[2];
    if (across.y != origin.y || down.x != origin.x || across.v != origin.v || down.u != origin.u ||
        !IsParallelogram(quad))
        return false;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    return across.x > origin.x && down.y > origin.y &&
           LaysTexelsOnPixels(origin.x, origin.u * w, across.x - origin.x, (across.u - origin.u) * w) &&
           LaysTexelsOnPixels(origin.y, origin.v * h, down.y - origin.y, (down.v - origin.v) * h);
}

std::optional<gfx::Color> CoveringColor(std::span<const gfx::TexturedVertex, kQuadVertices> quad, const gfx::Rect& area,
                                        gfx::Color texel, const gfx::Vec4& multiply, const gfx::Vec4& add) {
    const gfx::Color vertexColor = quad[0].color;
    if (area.IsEmpty() || !std::ranges::all_of(quad, [&](const auto& vertex) { return vertex.color == vertexColor; }) ||
        !IsParallelogram(quad) || !Covers(quad, area))
        return std::nullopt;
    gfx::Color result = 0;
    for (int channel = 0; channel < kChannels; ++channel) {
        // As the shaders do: the vertex colour is limited before the picture and the added colour come in.
        const float shaded = std::clamp(Channel(vertexColor, channel) * multiply[channel], 0.0f, 1.0f);
        const float value = std::clamp(shaded * Channel(texel, channel) + add[channel], 0.0f, 1.0f);
        if (channel == kAlphaChannel && value < 1)
            return std::nullopt;
        result |= static_cast<gfx::Color>(std::lround(value * 255)) << kShifts[channel];
    }
    return result;
}

std::optional<QuadPair> CutAtRow(std::span<const gfx::TexturedVertex, kQuadVertices> quad, int row, int height) {
    const gfx::TexturedVertex &origin = quad[0], &across = quad[1], &down = quad[2], &far = quad[5];
    const gfx::Color color = origin.color;
    const float v = static_cast<float>(row) / static_cast<float>(height);
    if (!IsParallelogram(quad) ||
        !std::ranges::all_of(quad, [&](const auto& vertex) { return vertex.color == color; }) || across.v != origin.v ||
        far.v != down.v || down.u != origin.u || far.u != across.u || !(origin.v < v) || !(v < down.v))
        return std::nullopt;
    const float h = static_cast<float>(height);
    const float part = static_cast<float>(row) - origin.v * h, whole = (down.v - origin.v) * h;
    const gfx::TexturedVertex left = Between(origin, down, part, whole, v),
                              right = Between(across, far, part, whole, v);
    return QuadPair{origin, across, left, left, across, right, left, right, down, down, right, far};
}

}  // namespace QZ2D
