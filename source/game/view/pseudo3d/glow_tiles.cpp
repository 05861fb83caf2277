/*
 * Rasterises glowing polygons into a grid of tiles, one 32-bit mask per row, and turns the set
 * bits into rectangles. Mark finds how wide a polygon is within each row it can reach and sets the
 * bits from one end to the other. Marks add up until Clear. Rects leaves the bits as they are but
 * rebuilds m_rects, so the span from an earlier call does not outlive the next one.
 */
#include "game/view/pseudo3d/glow_tiles.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

#include "host/gfx/rects.h"

namespace Graphics {
namespace {

// A row of marks is one std::uint32_t, so a column of 32 or more would shift past its bits.
constexpr int kMostColumns = 32;

/// The leftmost and rightmost points of a polygon between two rows; false where it has none there.
bool Span(std::span<const ScreenPoint> corners, float top, float bottom, float& left, float& right) {
    // The ends start the wrong way round, so they stay so, and the result is false, unless some
    // point is added.
    left = std::numeric_limits<float>::infinity();
    right = -left;
    const auto add = [&](float x) {
        left = std::min(left, x);
        right = std::max(right, x);
    };
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ScreenPoint& from = corners[i];
        const ScreenPoint& to = corners[(i + 1) % corners.size()];
        if (from.y >= top && from.y <= bottom)
            add(from.x);
        // An edge counts only where it crosses a boundary, so a level edge never divides by zero.
        // From (0, 0) to (10, 20), the boundary y = 5 is crossed at x = 0 + 10 * 5 / 20 = 2.5.
        for (const float y : {top, bottom})
            if ((from.y < y) != (to.y < y))
                add(from.x + (to.x - from.x) * (y - from.y) / (to.y - from.y));
    }
    return left <= right;
}

/// The tile of a pixel, limited to those from 0 to `last`.
float TileOf(float at, int tile, int last) {
    // Limited while still a float, so that a point far off the field cannot overflow the caller's
    // cast to int. With tiles of 16, -5 floors to tile -1 and becomes 0.
    return std::clamp(std::floor(at / static_cast<float>(tile)), 0.0f, static_cast<float>(last));
}

}  // namespace

// Both counts round up, so a partial tile at the far edge has its own column or row: 100 pixels in
// tiles of 16 make (100 + 15) / 16 = 7.
GlowTiles::GlowTiles(QZ2D::Size field, int tile, int reach)
    : m_field(field),
      m_tile(tile),
      m_reach(reach),
      m_columns((field.width + tile - 1) / tile),
      m_rows(static_cast<std::size_t>((field.height + tile - 1) / tile)) {
    assert(m_columns <= kMostColumns);
    // Each row's runs, at most every other tile.
    m_rects.reserve(m_rows.size() * static_cast<std::size_t>(m_columns / 2 + 1));
}

void GlowTiles::Clear() {
    std::ranges::fill(m_rows, 0);
}

bool GlowTiles::IsEmpty() const {
    return std::ranges::all_of(m_rows, [](std::uint32_t row) { return row == 0; });
}

void GlowTiles::Mark(std::span<const ScreenPoint> corners, const gfx::Rect& clip) {
    if (corners.empty() || clip.IsEmpty())
        return;
    const auto [low, high] = std::ranges::minmax(corners, {}, &ScreenPoint::y);
    const float reach = static_cast<float>(m_reach);
    const float top = std::max(low.y, static_cast<float>(clip.top));
    const float bottom = std::min(high.y, static_cast<float>(clip.bottom));
    // A polygon wholly above or below the clip leaves top past bottom.
    if (!(top <= bottom))
        return;
    const int last = static_cast<int>(m_rows.size()) - 1;
    // Rows are widened by the reach as well. With tiles of 16 and a reach of 8, a polygon that
    // begins at y = 20 starts at row 0 (12 / 16), whose band below runs from -8 to 24 and so holds
    // it.
    const int firstRow = static_cast<int>(TileOf(top - reach, m_tile, last));
    const int lastRow = static_cast<int>(TileOf(bottom + reach, m_tile, last));
    for (int row = firstRow; row <= lastRow; ++row) {
        // What lies this far above or below the row's pixels reaches into them.
        const float from = std::max(static_cast<float>(row * m_tile) - reach, static_cast<float>(clip.top));
        const float to = std::min(static_cast<float>((row + 1) * m_tile) + reach, static_cast<float>(clip.bottom));
        float left = 0, right = 0;
        // The ends are clipped first and widened after, so glow that stops at the clip's edge
        // still marks the tiles up to a reach beyond it.
        if (Span(corners, from, to, left, right))
            MarkRow(row, std::max(left, static_cast<float>(clip.left)) - reach,
                    std::min(right, static_cast<float>(clip.right)) + reach);
    }
}

void GlowTiles::Mark(const gfx::Rect& clip) {
    const auto left = static_cast<float>(clip.left), top = static_cast<float>(clip.top);
    const auto right = static_cast<float>(clip.right), bottom = static_cast<float>(clip.bottom);
    // The corners go round the rectangle, since Span joins each to the next and the last to the
    // first.
    const std::array<ScreenPoint, 4> corners{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    Mark(corners, clip);
}

void GlowTiles::MarkRow(int row, float left, float right) {
    if (!(left <= right))
        return;
    const int first = static_cast<int>(TileOf(left, m_tile, m_columns - 1));
    const int last = static_cast<int>(TileOf(right, m_tile, m_columns - 1));
    // TileOf has kept both ends within the grid, so the shift and the row's bits stay in range.
    for (int column = first; column <= last; ++column)
        m_rows[static_cast<std::size_t>(row)] |= 1u << column;
}

std::span<const gfx::Rect> GlowTiles::Rects(const gfx::Rect& bounds) {
    m_rects.clear();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const std::uint32_t marked = m_rows[row];
        for (int column = 0; column < m_columns;) {
            if ((marked >> column & 1) == 0) {
                ++column;
                continue;
            }
            const int first = column;
            // Ends one past the run: bits 1 and 2 give first = 1 and column = 3, which with tiles
            // of 16 is x 16 to 48.
            while (column < m_columns && (marked >> column & 1) != 0)
                ++column;
            const int top = static_cast<int>(row) * m_tile;
            const gfx::Rect run{first * m_tile, top, std::min(column * m_tile, m_field.width),
                                std::min(top + m_tile, m_field.height)};
            // Grows a rectangle that ends right where this run begins and has the same sides, so
            // equal runs in successive rows become one.
            const auto above = std::ranges::find_if(m_rects, [&](const gfx::Rect& rect) {
                return rect.bottom == run.top && rect.left == run.left && rect.right == run.right;
            });
            if (above != m_rects.end())
                above->bottom = run.bottom;
            else
                m_rects.push_back(run);
        }
    }
    // Clipped only after all rows are joined, because the search above compares whole tile edges.
    for (gfx::Rect& rect : m_rects)
        rect = gfx::Intersection(rect, bounds);
    std::erase_if(m_rects, [](const gfx::Rect& rect) { return rect.IsEmpty(); });
    MergeRects();
    return m_rects;
}

void GlowTiles::MergeRects() {
    // Each merge makes one of two, and one that overlaps another after it is merged with it in turn.
    const int mostWaste = m_tile * m_tile;
    for (;;) {
        std::size_t first = 0, second = 0;
        // Stays at the maximum when fewer than two rectangles are left, which ends the loop below.
        int least = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < m_rects.size(); ++i) {
            for (std::size_t j = i + 1; j < m_rects.size(); ++j) {
                const bool overlap = !gfx::Intersection(m_rects[i], m_rects[j]).IsEmpty();
                // An overlap ranks below any limit, so overlapping pairs are always merged,
                // whatever their box adds.
                const int waste = overlap ? -1 : gfx::UnionWaste(m_rects[i], m_rects[j]);
                if (waste < least) {
                    least = waste;
                    first = i;
                    second = j;
                }
            }
        }
        if (least > mostWaste)
            return;
        m_rects[first] = gfx::Union(m_rects[first], m_rects[second]);
        // second is always greater than first, so erasing it does not move the merged rectangle.
        // Each pass removes one, so the loop ends.
        m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(second));
    }
}

}  // namespace Graphics
