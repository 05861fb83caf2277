#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/gfx/types.h"

namespace gfx {

/// Which square cells of an A8R8G8B8 level are known to hold full alpha in every texel. A new texture holds zeros,
/// so no cell is known; a cell becomes known when writes cover all of it with opaque texels, and unknown again when
/// any write puts a texel of less alpha into it. Cells of two texels are followed, so that a small swatch of an atlas
/// that pictures of one colour are drawn from is known too; a large cell is known while all of its small ones are.
class OpaqueCells {
public:
    static constexpr int kCellSize = 16;
    static constexpr int kSmallCellSize = 2;

    OpaqueCells() = default;
    OpaqueCells(int width, int height);

    /// Rows of four bytes a texel, alpha in the fourth, `pitch` bytes apart, for a rectangle within the level.
    void Write(const Rect& rect, const std::uint8_t* texels, int pitch);
    /// Every cell that the rectangle touches is unknown.
    void Forget(const Rect& rect);
    /// Whether every texel of the rectangle, which lies within the level, is known to be opaque.
    bool AreOpaque(const Rect& rect) const;

private:
    /// One size of cells over the level: a bit a cell, set while it is known, each row in words of its own, so that a
    /// row's cells are read a word at a time.
    struct Grid {
        int size = 0;
        int columns = 0;
        int rows = 0;
        int wordsPerRow = 0;
        std::vector<std::uint64_t> known;

        Grid() = default;
        Grid(int cellSize, int width, int height);
        bool IsKnown(int column, int row) const;
        void SetKnown(int column, int row, bool isKnown);
        /// The cells from `left` up to `right` of a row become unknown.
        void Forget(int row, int left, int right);
        /// The first cell from `left` on of a row that is not known; `right` when each up to it is.
        int FirstUnknown(int row, int left, int right) const;
        /// The cells that the rectangle touches, as columns and rows: left, top, right, bottom.
        Rect CellsOf(const Rect& rect) const;
        Rect CellRect(int column, int row, const Rect& bounds) const;
    };

    Rect m_bounds;
    Grid m_large;
    Grid m_small;
};

}  // namespace gfx
