#pragma once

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

/// The pixels of a screen that triangles may cover, out to whole pixels and a pixel more. A triangle that reaches
/// behind the eye (a corner's w not above 0) shows only its part that lies in front of it within the screen: the
/// rasteriser clips it there, and so it is cut to the screen's edges before the division, which bounds its box where
/// its corners alone would not.
class ProjectedBox {
public:
    ProjectedBox(QZ2D::Point offset, QZ2D::Size screen);

    /// A triangle's three corners; fewer, one of them behind the eye, count as the whole screen.
    void Add(std::span<const ProjectedCorner> triangle);
    gfx::Rect Box() const;

private:
    void AddPoint(float x, float y);
    /// False where a corner of the part in front lies on the eye itself, which has no place on the screen.
    bool AddInFront(std::span<const ProjectedCorner> triangle);

    QZ2D::Point m_offset;
    QZ2D::Size m_screen;
    bool m_whole = false;
    float m_left, m_top, m_right = 0, m_bottom = 0;
};

}  // namespace Graphics
