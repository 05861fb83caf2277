#pragma once

#include <array>
#include <optional>
#include <span>

#include "host/gfx/types.h"
#include "host/gfx/vertex.h"

namespace QZ2D {

/// The two triangles that the player makes of one picture.
inline constexpr int kQuadVertices = 6;

/// The pixels of `bounds` whose centres lie in a quad that lies along the axes; nothing for a turned or slanted one.
/// Positions are the device's, with pixel centres on whole numbers.
std::optional<gfx::Rect> UprightPixels(std::span<const gfx::TexturedVertex, kQuadVertices> quad,
                                       const gfx::Rect& bounds);

/// The smallest rectangle along the axes round some vertices' positions.
struct VertexBox {
    float left, top, right, bottom;

    float Area() const { return (right - left) * (bottom - top); }
};
VertexBox BoxOf(std::span<const gfx::TexturedVertex> vertices);

/// Whether triangles with these vertices leave every pixel of `area` as it is: they all lie beyond one of its edges.
/// Positions are the device's, with pixel centres on whole numbers.
bool LiesOutside(std::span<const gfx::TexturedVertex> vertices, const gfx::Rect& area);

/// Whether the quad lies along the axes, unscaled and unmirrored, with each pixel centre on a texel centre of a
/// `width` x `height` texture, so that a plain filter reads the same texels as a smooth one. Positions are the
/// device's, with pixel centres on whole numbers.
bool LaysTexelsOnPixels(std::span<const gfx::TexturedVertex, kQuadVertices> quad, int width, int height);

/// What the default pixel shader makes of a picture whose pixels all have the opaque colour `texel`, when its quad
/// covers every pixel of `area` and comes out opaque; otherwise nothing. Such a quad hides all under it, so clearing
/// the area to that colour gives the same pixels. Positions are the device's, with pixel centres on whole numbers.
std::optional<gfx::Color> CoveringColor(std::span<const gfx::TexturedVertex, kQuadVertices> quad, const gfx::Rect& area,
                                        gfx::Color texel, const gfx::Vec4& multiply, const gfx::Vec4& add);

/// Two quads, each laid out as the player lays a picture.
using QuadPair = std::array<gfx::TexturedVertex, 2 * kQuadVertices>;

/// The quad cut along the top edge of row `row` of its `height` rows of texels: the part above the row, then the
/// part from it down. Nothing unless the quad is a parallelogram of one colour whose first edge runs along a row of
/// its picture and whose second edge runs down it, and the cut lies strictly between its top and its foot.
std::optional<QuadPair> CutAtRow(std::span<const gfx::TexturedVertex, kQuadVertices> quad, int row, int height);

}  // namespace QZ2D
