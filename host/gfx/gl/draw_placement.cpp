#include "host/gfx/gl/draw_placement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "host/gfx/rects.h"
#include "host/gfx/shader.h"

namespace gfx::gl {
namespace {

constexpr std::string_view kPositionName = "oPosition";
constexpr std::string_view kRowsPosition = "oPosition = DotRows(aPosition, ";
/// Pixels added round what the corners reach, for the half pixel by which the driver moves them and its rounding.
constexpr int kReachMargin = 2;
/// Pixels taken off each side of an opaque rectangle, for the same.
constexpr int kCoverMargin = 2;
/// Corners of a rectangle closer than this, in pixels, are one.
constexpr float kSameCorner = 1e-3f;
/// A depth at which a draw is not cut by the near or the far plane.
constexpr float kNearest = 0.0f;
constexpr float kFarthest = 1.0f;

struct Point {
    float x = 0;
    float y = 0;
    float depth = 0;  ///< After the divide: from 0 at the near plane to 1 at the far.
};

std::optional<int> RowsOf(const RenderState& state, const VertexLayout& layout) {
    if (layout.position == PositionKind::Screen || !state.vertexShader)
        return std::nullopt;
    return PositionRowsOf(state.vertexShader->Source());
}

/// Clip space into the target's pixels, whose centres are whole numbers: the pre-transformed positions' own.
Point ToPixels(const std::array<float, 4>& clip, const Viewport& viewport) {
    const float x = clip[0] / clip[3];
    const float y = clip[1] / clip[3];
    return {static_cast<float>(viewport.x) + (x + 1.0f) * 0.5f * static_cast<float>(viewport.width),
            static_cast<float>(viewport.y) + (1.0f - y) * 0.5f * static_cast<float>(viewport.height),
            clip[2] / clip[3]};
}

/// A vertex's corner in pixels; none behind the eye.
std::optional<Point> CornerOf(std::span<const std::byte> vertex, const VertexLayout& layout, const RenderState& state,
                              std::optional<int> rows) {
    std::array<float, 4> position = {0, 0, 0, 1};
    const int floats = static_cast<int>(layout.position);
    std::memcpy(position.data(), vertex.data(), sizeof(float) * static_cast<std::size_t>(floats));
    if (layout.position == PositionKind::Screen)
        return Point{position[0], position[1], position[2]};
    if (layout.position == PositionKind::Xy)
        position[2] = 0;
    std::array<float, 4> clip = position;
    if (rows) {
        for (int row = 0; row < 4; ++row) {
            const Vec4& by = state.vertexConstants[static_cast<std::size_t>(*rows + row)];
            clip[static_cast<std::size_t>(row)] =
                position[0] * by[0] + position[1] * by[1] + position[2] * by[2] + position[3] * by[3];
        }
    }
    if (!(clip[3] > std::numeric_limits<float>::epsilon()))
        return std::nullopt;
    return ToPixels(clip, state.viewport);
}

/// The part of the target that a draw may write at all.
Rect DrawableArea(const RenderState& state, const Rect& targetBounds) {
    const Viewport& viewport = state.viewport;
    Rect area =
        Intersection(targetBounds, {viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height});
    if (state.scissor.enabled)
        area = Intersection(area, state.scissor.rect);
    return area;
}

/// Whether every pixel that the draw covers is written with nothing of what was there before.
bool WritesOpaque(const RenderState& state) {
    const BlendState& blend = state.blend;
    const bool replaces =
        !blend.enabled || (blend.color == BlendFunction{} && (!blend.separateAlpha || blend.alpha == BlendFunction{}));
    const bool mayDiscard = state.pixelShader && state.pixelShader->Source().find("discard") != std::string::npos;
    return replaces && state.colorWriteMask == kWriteAll && !state.alphaTest.enabled &&
           (!state.depth.enabled || state.depth.function == Compare::Always) && !state.stencil.enabled && !mayDiscard;
}

int Floor(float value) {
    return static_cast<int>(std::floor(value));
}

bool IsNear(float a, float b) {
    return std::abs(a - b) <= kSameCorner;
}

/// The rectangle that two triangles on its corners fill, each of three of them, split along one diagonal.
std::optional<Rect> FilledRectangle(std::span<const Point, 6> corners, const Rect& area) {
    const auto [left, right] = std::ranges::minmax(corners, {}, &Point::x);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &Point::y);
    std::array<int, 2> missing = {0, 0};
    for (int triangle = 0; triangle < 2; ++triangle) {
        // Bit 0 for the right side, bit 1 for the bottom: each corner's number.
        int seen = 0;
        for (int corner = 0; corner < 3; ++corner) {
            const Point& point = corners[static_cast<std::size_t>(triangle * 3 + corner)];
            const bool onLeft = IsNear(point.x, left.x), onRight = IsNear(point.x, right.x);
            const bool onTop = IsNear(point.y, top.y), onBottom = IsNear(point.y, bottom.y);
            if (onLeft == onRight || onTop == onBottom || point.depth < kNearest || point.depth > kFarthest)
                return std::nullopt;
            seen |= 1 << ((onRight ? 1 : 0) | (onBottom ? 2 : 0));
        }
        if (std::popcount(static_cast<unsigned>(seen)) != 3)
            return std::nullopt;
        missing[static_cast<std::size_t>(triangle)] = std::countr_zero(static_cast<unsigned>(~seen & 0xF));
    }
    // Opposite corners differ in both bits.
    if ((missing[0] ^ missing[1]) != 3)
        return std::nullopt;
    const auto pixel = [](float value, int low, int high) {
        return Floor(
            std::clamp(value, static_cast<float>(low - kCoverMargin), static_cast<float>(high + kCoverMargin)));
    };
    return Rect{pixel(left.x, area.left, area.right) + kCoverMargin, pixel(top.y, area.top, area.bottom) + kCoverMargin,
                pixel(right.x, area.left, area.right) - kCoverMargin,
                pixel(bottom.y, area.top, area.bottom) - kCoverMargin};
}

/// The six corners of the two triangles of a quad, where the draw is one.
std::optional<std::array<std::size_t, 6>> QuadCorners(const Geometry& geometry, std::size_t vertexCount) {
    if (geometry.indices) {
        const std::span<const std::uint16_t> indices = *geometry.indices;
        if (geometry.primitive != Primitive::TriangleList || indices.size() != 6)
            return std::nullopt;
        std::array<std::size_t, 6> corners{};
        std::ranges::copy(indices, corners.begin());
        return corners;
    }
    if (geometry.primitive == Primitive::TriangleList && vertexCount == 6)
        return std::array<std::size_t, 6>{0, 1, 2, 3, 4, 5};
    if (geometry.primitive == Primitive::TriangleStrip && vertexCount == 4)
        return std::array<std::size_t, 6>{0, 1, 2, 1, 2, 3};
    return std::nullopt;
}

}  // namespace

std::optional<int> PositionRowsOf(std::string_view source) {
    const std::size_t at = source.find(kRowsPosition);
    if (at == std::string_view::npos ||
        source.find(kPositionName, at + kPositionName.size()) != std::string_view::npos ||
        source.find(kPositionName) != at)
        return std::nullopt;
    const std::string_view rest = source.substr(at + kRowsPosition.size());
    int first = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), first);
    if (error != std::errc() || std::string_view(end, rest.data() + rest.size()).substr(0, 2) != ");" || first < 0 ||
        first + 4 > kConstantCount)
        return std::nullopt;
    return first;
}

std::optional<Placement> PlaceDraw(const Geometry& geometry, const RenderState& state, const Rect& targetBounds) {
    const std::optional<int> rows = RowsOf(state, geometry.layout);
    if (geometry.primitive == Primitive::PointList ||
        (geometry.layout.position != PositionKind::Screen && state.vertexShader && !rows))
        return std::nullopt;
    const std::size_t stride = static_cast<std::size_t>(geometry.layout.stride);
    const std::size_t vertexCount = geometry.vertices.size() / stride;
    const auto corner = [&](std::size_t index) {
        return CornerOf(geometry.vertices.subspan(index * stride, stride), geometry.layout, state, rows);
    };
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (std::size_t index = 0; index < vertexCount; ++index) {
        const std::optional<Point> point = corner(index);
        if (!point || !std::isfinite(point->x) || !std::isfinite(point->y))
            return std::nullopt;
        left = std::min(left, point->x);
        right = std::max(right, point->x);
        top = std::min(top, point->y);
        bottom = std::max(bottom, point->y);
    }
    const Rect area = DrawableArea(state, targetBounds);
    if (vertexCount == 0)
        return Placement{};
    // Far outside the target, a corner is only cut off.
    const auto pixel = [](float value, int low, int high) {
        return Floor(
            std::clamp(value, static_cast<float>(low - kReachMargin), static_cast<float>(high + kReachMargin)));
    };
    Placement placement{.reach = Intersection(area, {pixel(left, area.left, area.right) - kReachMargin,
                                                     pixel(top, area.top, area.bottom) - kReachMargin,
                                                     pixel(right, area.left, area.right) + kReachMargin + 1,
                                                     pixel(bottom, area.top, area.bottom) + kReachMargin + 1})};
    const auto quad = WritesOpaque(state) ? QuadCorners(geometry, vertexCount) : std::nullopt;
    if (!quad)
        return placement;
    std::array<Point, 6> corners{};
    for (std::size_t index = 0; index < corners.size(); ++index) {
        if ((*quad)[index] >= vertexCount)
            return placement;
        corners[index] = *corner((*quad)[index]);
    }
    if (const std::optional<Rect> filled = FilledRectangle(corners, area))
        placement.cover = Intersection(area, *filled);
    return placement;
}

}  // namespace gfx::gl
