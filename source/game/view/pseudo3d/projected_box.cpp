/*
 * Bounds the pixels that triangles may cover. Add has Place turn a triangle into screen points and
 * widens a running box by them; Box then rounds that outward and limits it to the screen. Corners
 * all in front of the eye are simply divided by w, while a triangle that reaches behind it is cut
 * first. Where Place fails, the whole screen is taken, and that holds for the object's life.
 */
#include "game/view/pseudo3d/projected_box.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/gfx/rects.h"

namespace Graphics {
namespace {

/// Pixels past the screen's edges that the cut keeps, against the rounding of the division after it.
constexpr float kCutMargin = 2;
using Polygon = std::array<ProjectedCorner, kMostPlacedCorners>;

/// Keeps the part of the polygon where `inside` is not negative; gives its count of corners.
template <class Inside>
std::size_t Cut(const Polygon& polygon, std::size_t count, Polygon& kept, const Inside& inside) {
    std::size_t made = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ProjectedCorner& from = polygon[i];
        // Wraps to the first corner to close the polygon; with no corners the loop does not run,
        // so there is no remainder by zero.
        const ProjectedCorner& to = polygon[(i + 1) % count];
        const float fromSide = inside(from);
        const float toSide = inside(to);
        if (fromSide >= 0)
            kept[made++] = from;
        if ((fromSide >= 0) != (toSide >= 0)) {
            // One side is negative and the other is not, so the divisor is never zero. Sides of 3
            // and -1 cross at 3 / 4 = 0.75 of the way.
            const float share = fromSide / (fromSide - toSide);
            kept[made++] = {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share,
                            from.w + (to.w - from.w) * share};
        }
    }
    return made;
}

}  // namespace

// The box starts inside out, with left and top at the far edges and right and bottom at 0, so the
// first point sets it.
ProjectedBox::ProjectedBox(QZ2D::Point offset, QZ2D::Size screen)
    : m_offset(offset),
      m_screen(screen),
      m_left(static_cast<float>(screen.width)),
      m_top(static_cast<float>(screen.height)) {}

void ProjectedBox::Add(std::span<const ProjectedCorner> triangle) {
    if (m_whole)
        return;
    PlacedTriangle placed;
    if (Place(triangle, placed))
        Add(placed);
    else
        AddWhole();
}

void ProjectedBox::Add(const PlacedTriangle& placed) {
    for (const ScreenPoint& corner : placed.Corners())
        AddPoint(corner.x, corner.y);
}

bool ProjectedBox::Place(std::span<const ProjectedCorner> triangle, PlacedTriangle& placed) const {
    // Reset here, as both ways below append, so a caller may use the same object again.
    placed.count = 0;
    if (std::ranges::all_of(triangle, [](const ProjectedCorner& c) { return c.w > 0; })) {
        for (const ProjectedCorner& corner : triangle)
            placed.corners[placed.count++] = {corner.x / corner.w + static_cast<float>(m_offset.x),
                                              corner.y / corner.w + static_cast<float>(m_offset.y)};
        return true;
    }
    return triangle.size() == 3 && PlaceInFront(triangle, placed);
}

void ProjectedBox::AddPoint(float x, float y) {
    m_left = std::min(m_left, x);
    m_top = std::min(m_top, y);
    m_right = std::max(m_right, x);
    m_bottom = std::max(m_bottom, y);
}

bool ProjectedBox::PlaceInFront(std::span<const ProjectedCorner> triangle, PlacedTriangle& placed) const {
    const float width = static_cast<float>(m_screen.width) + kCutMargin;
    const float height = static_cast<float>(m_screen.height) + kCutMargin;
    // In the screen's pixels before the division.
    const auto onScreen = [&](const ProjectedCorner& c) {
        // The offset is scaled by w so that it comes out whole after the division: x = 10, w = 2
        // and an offset of 5 give 20 / 2 = 10, the same as 10 / 2 + 5.
        return ProjectedCorner{c.x + static_cast<float>(m_offset.x) * c.w, c.y + static_cast<float>(m_offset.y) * c.w,
                               c.w};
    };
    Polygon polygon{onScreen(triangle[0]), onScreen(triangle[1]), onScreen(triangle[2])};
    Polygon cut;
    std::size_t count = 3;
    // Within all four edges a corner's w is not below 0; only on the eye is it 0.
    count = Cut(polygon, count, cut, [](const ProjectedCorner& c) { return c.x + kCutMargin * c.w; });
    // Tests x / w <= width without dividing. With the cut before it, a width of 100 leaves -2w <=
    // x <= 102w, which no negative w can meet.
    count = Cut(cut, count, polygon, [&](const ProjectedCorner& c) { return width * c.w - c.x; });
    count = Cut(polygon, count, cut, [](const ProjectedCorner& c) { return c.y + kCutMargin * c.w; });
    // The cuts take turns between two buffers, as none can write over what it reads; after an even
    // number of them the result is back in polygon.
    count = Cut(cut, count, polygon, [&](const ProjectedCorner& c) { return height * c.w - c.y; });
    // A triangle cut away entirely has no corners left, and still succeeds: it adds nothing to the
    // box.
    for (std::size_t i = 0; i < count; ++i) {
        // A corner with w at 0 has no finite place on the screen.
        if (!(polygon[i].w > 0))
            return false;
        placed.corners[placed.count++] = {polygon[i].x / polygon[i].w, polygon[i].y / polygon[i].w};
    }
    return true;
}

gfx::Rect ProjectedBox::Box() const {
    const gfx::Rect whole{0, 0, m_screen.width, m_screen.height};
    if (m_whole)
        return whole;
    // Still inside out, so no point was added.
    if (m_left > m_right || m_top > m_bottom)
        return {};
    // Points from 10.2 to 20.5 give 9 to 22.
    return gfx::Intersection({static_cast<int>(std::floor(m_left)) - 1, static_cast<int>(std::floor(m_top)) - 1,
                              static_cast<int>(std::ceil(m_right)) + 1, static_cast<int>(std::ceil(m_bottom)) + 1},
                             whole);
}

}  // namespace Graphics
