#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "host/gfx/types.h"
#include "qz2d/types.h"

namespace Graphics {

/// A corner before the division by its depth: it shows at (x / w, y / w) and the offset.
struct ProjectedCorner {
    float x = 0;
    float y = 0;
    float w = 0;
};

/// A point of the screen, in pixels.
struct ScreenPoint {
    float x = 0;
    float y = 0;
};

/// A triangle cut by the screen's four edges has at most seven corners.
inline constexpr std::size_t kMostPlacedCorners = 8;

/// The corners of a triangle on the screen, in order; of its part in front of the eye within the screen where it
/// reaches behind the eye.
struct PlacedTriangle {
    std::array<ScreenPoint, kMostPlacedCorners> corners;
    std::size_t count = 0;

    std::span<const ScreenPoint> Corners() const { return std::span(corners).first(count); }
};

/// The pixels of a screen that triangles may cover, out to whole pixels and a pixel more. A triangle that reaches
/// behind the eye (a corner's w not above 0) shows only its part that lies in front of it within the screen: the
/// rasteriser clips it there, and so it is cut to the screen's edges before the division, which bounds its box where
/// its corners alone would not.
class ProjectedBox {
public:
    ProjectedBox(QZ2D::Point offset, QZ2D::Size screen);

    /// A triangle's three corners; fewer, one of them behind the eye, count as the whole screen.
    void Add(std::span<const ProjectedCorner> triangle);
    /// The corners of a placed triangle.
    void Add(const PlacedTriangle& placed);
    void AddWhole() { m_whole = true; }
    /// False where the triangle has no place on the screen and may cover all of it: fewer corners than three, one
    /// of them behind the eye, or a corner of its part in front on the eye itself.
    bool Place(std::span<const ProjectedCorner> triangle, PlacedTriangle& placed) const;
    gfx::Rect Box() const;

private:
    void AddPoint(float x, float y);
    bool PlaceInFront(std::span<const ProjectedCorner> triangle, PlacedTriangle& placed) const;

    QZ2D::Point m_offset;
    QZ2D::Size m_screen;
    bool m_whole = false;
    float m_left, m_top, m_right = 0, m_bottom = 0;
};

}  // namespace Graphics
