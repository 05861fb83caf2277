#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/view/pseudo3d/projected_box.h"
#include "host/gfx/types.h"
#include "qz2d/types.h"

namespace Graphics {

/// A coarse grid over the field that marks the tiles near what glows: each glowing triangle marks every tile that
/// it covers, widened by a reach, within a clip. A long ribbon marks its own strip, not the box around it, and the
/// field's glow is blurred and laid over the rectangles of the tiles marked. Main thread only.
class GlowTiles {
public:
    /// The field is at most 32 tiles across.
    GlowTiles(QZ2D::Size field, int tile, int reach);

    void Clear();
    bool IsEmpty() const;
    /// A triangle's corners on the screen, in order.
    void Mark(std::span<const ScreenPoint> corners, const gfx::Rect& clip);
    /// Every tile that the clip touches.
    void Mark(const gfx::Rect& clip);
    /// Rectangles that do not overlap, within `bounds`, around every marked tile there: each row's runs, under the
    /// same runs of the rows above, and two of them made one where their box adds little more than a tile.
    std::span<const gfx::Rect> Rects(const gfx::Rect& bounds);

private:
    /// Marks the tiles of a row from one column to the other, both included, of those that the field has.
    void MarkRow(int row, float left, float right);
    void MergeRects();

    QZ2D::Size m_field;
    int m_tile;
    int m_reach;
    int m_columns;
    /// A bit for each column.
    std::vector<std::uint32_t> m_rows;
    std::vector<gfx::Rect> m_rects;
};

}  // namespace Graphics
