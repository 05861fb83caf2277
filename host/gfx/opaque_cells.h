#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/gfx/types.h"

namespace gfx {

/// Which square cells of an A8R8G8B8 level are known to hold full alpha in every texel. A new texture holds zeros,
/// so no cell is known; a cell becomes known when one write covers all of it with opaque texels, and unknown again
/// when any write puts a texel of less alpha into it.
class OpaqueCells {
public:
    static constexpr int kCellSize = 16;

    OpaqueCells() = default;
    OpaqueCells(int width, int height);

    /// Rows of four bytes a texel, alpha in the fourth, `pitch` bytes apart, for a rectangle within the level.
    void Write(const Rect& rect, const std::uint8_t* texels, int pitch);
    /// Every cell that the rectangle touches is unknown.
    void Forget(const Rect& rect);
    /// Whether every texel of the rectangle, which lies within the level, is known to be opaque.
    bool AreOpaque(const Rect& rect) const;

private:
    std::size_t IndexOf(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column);
    }

    Rect m_bounds;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<bool> m_opaque;
};

}  // namespace gfx
