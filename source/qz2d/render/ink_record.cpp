/*
 * Works out which pixels a draw may touch, erring on the large side. AddDraw splits the vertices
 * into quads or triangles and limits them to the viewport and scissor, and AddBox projects each
 * piece and stores its box. A piece that cannot be placed marks the whole record as drawn
 * anywhere, which lasts until Restart.
 */
#include "qz2d/render/ink_record.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/gfx/rects.h"

namespace QZ2D {
namespace {

// A pixel more on each side than the corners reach, whichever way the rasteriser rounds.
constexpr float kSlack = 1;
/// The player draws most pictures as the two triangles of a quad.
constexpr std::size_t kQuadCorners = 6;
constexpr std::size_t kTriangleCorners = 3;

}  // namespace

void InkRecord::AddDraw(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices,
                        const std::array<float, 16>& rows, const gfx::RenderState& state) {
    if (anywhere)
        return;
    const gfx::Viewport& viewport = state.viewport;
    gfx::Rect area{viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height};
    if (state.scissor.enabled)
        area = gfx::Intersection(area, state.scissor.rect);
    const bool isList = primitive == gfx::Primitive::TriangleList;
    // Twelve list vertices give two boxes and nine give three. Six that are really two separate
    // triangles share one box, which still holds both.
    const std::size_t step = !isList                               ? vertices.size()
                             : vertices.size() % kQuadCorners == 0 ? kQuadCorners
                                                                   : kTriangleCorners;
    // Without the test of the step, an empty strip would loop forever.
    for (std::size_t first = 0; first + step <= vertices.size() && step > 0; first += step) {
        if (!AddBox(vertices.subspan(first, step), rows, viewport, area)) {
            anywhere = true;
            return;
        }
    }
}

bool InkRecord::AddBox(std::span<const gfx::TexturedVertex> corners, const std::array<float, 16>& rows,
                       const gfx::Viewport& viewport, const gfx::Rect& area) {
    const auto& m = rows;
    float left = std::numeric_limits<float>::max(), top = left, right = -left, bottom = -left;
    for (const gfx::TexturedVertex& corner : corners) {
        const float w = m[12] * corner.x + m[13] * corner.y + m[14] * corner.z + m[15];
        // Written this way round, it also turns away a w that is not a number.
        if (!(w > 0))
            return false;
        const float x = (m[0] * corner.x + m[1] * corner.y + m[2] * corner.z + m[3]) / w;
        const float y = (m[4] * corner.x + m[5] * corner.y + m[6] * corner.z + m[7]) / w;
        // Clip space runs from -1 to 1 with y upwards: in a viewport 640 wide at 0, x = 0 lands on
        // pixel 320, and y = 1 is the top edge.
        const float pixelX = static_cast<float>(viewport.x) + (x + 1) * 0.5f * static_cast<float>(viewport.width);
        const float pixelY = static_cast<float>(viewport.y) + (1 - y) * 0.5f * static_cast<float>(viewport.height);
        left = std::min(left, pixelX);
        right = std::max(right, pixelX);
        top = std::min(top, pixelY);
        bottom = std::max(bottom, pixelY);
    }

    // Clamped while still a float, as converting one beyond the range of int is undefined.
    const auto edge = [](float value, int low, int high) {
        return static_cast<int>(std::clamp(value, static_cast<float>(low), static_cast<float>(high)));
    };
    // Right and bottom are exclusive, hence the added one: corners from 10.2 to 20.6 give 9 to 23,
    // so pixels 9 to 22.
    const gfx::Rect box{edge(std::floor(left - kSlack), area.left, area.right),
                        edge(std::floor(top - kSlack), area.top, area.bottom),
                        edge(std::ceil(right + kSlack) + 1, area.left, area.right),
                        edge(std::ceil(bottom + kSlack) + 1, area.top, area.bottom)};
    // Tested before the room, so that a draw that touches nothing cannot spoil a full record.
    if (box.IsEmpty())
        return true;
    if (boxes.size() == kMostBoxes)
        return false;
    boxes.push_back(box);
    return true;
}

}  // namespace QZ2D
