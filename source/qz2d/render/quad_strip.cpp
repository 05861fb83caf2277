/*
 * Collects quads as runs of six strip vertices, drops those outside the reach, and sends the rest
 * to the device in one draw at Flush. Texture and state are not kept with the quads, so Flush has
 * to come before either changes.
 */
#include "qz2d/render/quad_strip.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "host/gfx/device.h"
#include "platform/math/angles.h"
#include "qz2d/render/covering_quad.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/render_stats.h"

namespace QZ2D {

void QuadStrip::Add(const Corners& corners, const Bounds& textureArea, gfx::Color color) {
    // Doubling the first and last corner makes the joint of two quads 3, 3, 0, 0, whose triangles
    // have no area. Six is even, so each quad keeps its winding.
    for (const int index : {0, 0, 1, 2, 3, 3}) {
        const Corner& corner = corners[index];
        m_vertices.push_back({corner.x, corner.y, corner.z, color, index % 2 ? textureArea.right : textureArea.left,
                              index / 2 ? textureArea.bottom : textureArea.top});
    }
    LeaveOutLastIfBeyond();
}

void QuadStrip::AddScreenMapped(const Corners& corners, Size texels, gfx::Color color) {
    // At least one, so that an empty size does not divide by zero.
    const auto width = static_cast<float>(std::max(texels.width, 1));
    const auto height = static_cast<float>(std::max(texels.height, 1));
    for (const int index : {0, 0, 1, 2, 3, 3}) {
        const Corner& corner = corners[index];
        m_vertices.push_back(
            {corner.x, corner.y, corner.z, color, (corner.x - 0.5f) / width, (corner.y - 0.5f) / height});
    }
    LeaveOutLastIfBeyond();
}

void QuadStrip::LeaveOutLastIfBeyond() {
    if (m_reach && LiesOutside(std::span(m_vertices).last(kVerticesPerQuad), *m_reach))
        m_vertices.resize(m_vertices.size() - kVerticesPerQuad);
}

void QuadStrip::Flush() {
    if (IsEmpty())
        return;
    // The first and the last quad have nothing to be joined to.
    const std::span strip = std::span(m_vertices).subspan(1, m_vertices.size() - 2);
    // Two quads hold 12 vertices, of which 10 are sent. The draw bypasses DrawPrimitives and must
    // be noted first.
    qz2d::GetRenderContext().NoteUnplacedInk();
    qz2d::GetRenderContext().GetDevice().Draw(gfx::Primitive::TriangleStrip, strip);
    qz2d::GetRenderStats().AddDraw(gfx::Primitive::TriangleStrip, strip);
    m_vertices.clear();
}

QuadStrip::Corners CornersOf(float left, float top, float width, float height) {
    return {{{left, top}, {left + width, top}, {left, top + height}, {left + width, top + height}}};
}

Turn::Turn(float degrees) {
    const float radians = degrees * platform::kRadiansPerDegree;
    sine = std::sin(radians);
    cosine = std::cos(radians);
}

}  // namespace QZ2D
