#include "host/gfx/opaque_cells.h"

#include <algorithm>

#include "host/gfx/rects.h"

namespace gfx {
namespace {

constexpr int kBytesPerTexel = 4;
constexpr int kAlphaByte = 3;
constexpr std::uint8_t kFullAlpha = 0xFF;

int CellsFor(int texels, int size) {
    return (texels + size - 1) / size;
}

bool IsOpaque(const Rect& part, const Rect& written, const std::uint8_t* texels, int pitch) {
    for (int y = part.top; y < part.bottom; ++y) {
        const std::uint8_t* row = texels + static_cast<std::ptrdiff_t>(y - written.top) * pitch;
        for (int x = part.left; x < part.right; ++x)
            if (row[(x - written.left) * kBytesPerTexel + kAlphaByte] != kFullAlpha)
                return false;
    }
    return true;
}

}  // namespace

OpaqueCells::Grid::Grid(int cellSize, int width, int height)
    : size(cellSize),
      columns(CellsFor(width, cellSize)),
      rows(CellsFor(height, cellSize)),
      opaque(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), false) {}

Rect OpaqueCells::Grid::CellsOf(const Rect& rect) const {
    return {std::max(rect.left, 0) / size, std::max(rect.top, 0) / size, std::min(CellsFor(rect.right, size), columns),
            std::min(CellsFor(rect.bottom, size), rows)};
}

Rect OpaqueCells::Grid::CellRect(int column, int row, const Rect& bounds) const {
    return Intersection({column * size, row * size, (column + 1) * size, (row + 1) * size}, bounds);
}

OpaqueCells::OpaqueCells(int width, int height)
    : m_bounds{0, 0, width, height}, m_large(kCellSize, width, height), m_small(kSmallCellSize, width, height) {}

void OpaqueCells::Write(const Rect& rect, const std::uint8_t* texels, int pitch) {
    const Rect small = m_small.CellsOf(rect);
    for (int row = small.top; row < small.bottom; ++row) {
        for (int column = small.left; column < small.right; ++column) {
            const Rect cell = m_small.CellRect(column, row, m_bounds);
            const Rect part = Intersection(cell, rect);
            const std::size_t index = m_small.IndexOf(column, row);
            // A cell that is only partly written keeps what it was known to be, unless the write spoils it.
            m_small.opaque[index] = IsOpaque(part, rect, texels, pitch) && (part == cell || m_small.opaque[index]);
        }
    }
    const Rect large = m_large.CellsOf(rect);
    for (int row = large.top; row < large.bottom; ++row) {
        for (int column = large.left; column < large.right; ++column) {
            // Read from its small cells alone.
            const std::size_t index = m_large.IndexOf(column, row);
            m_large.opaque[index] = false;
            m_large.opaque[index] = AreOpaque(m_large.CellRect(column, row, m_bounds));
        }
    }
}

void OpaqueCells::Forget(const Rect& rect) {
    for (Grid* grid : {&m_large, &m_small}) {
        const Rect cells = grid->CellsOf(rect);
        for (int row = cells.top; row < cells.bottom; ++row)
            for (int column = cells.left; column < cells.right; ++column)
                grid->opaque[grid->IndexOf(column, row)] = false;
    }
}

bool OpaqueCells::AreOpaque(const Rect& rect) const {
    if (rect.IsEmpty())
        return true;
    const Rect large = m_large.CellsOf(rect);
    for (int row = large.top; row < large.bottom; ++row) {
        for (int column = large.left; column < large.right; ++column) {
            if (m_large.opaque[m_large.IndexOf(column, row)])
                continue;
            const Rect small = m_small.CellsOf(Intersection(rect, m_large.CellRect(column, row, m_bounds)));
            for (int smallRow = small.top; smallRow < small.bottom; ++smallRow)
                for (int smallColumn = small.left; smallColumn < small.right; ++smallColumn)
                    if (!m_small.opaque[m_small.IndexOf(smallColumn, smallRow)])
                        return false;
        }
    }
    return true;
}

}  // namespace gfx
