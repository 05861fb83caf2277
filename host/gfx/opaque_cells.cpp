#include "host/gfx/opaque_cells.h"

#include <algorithm>

#include "host/gfx/rects.h"

namespace gfx {
namespace {

constexpr int kBytesPerTexel = 4;
constexpr int kAlphaByte = 3;
constexpr std::uint8_t kFullAlpha = 0xFF;

int CellsFor(int texels) {
    return (texels + OpaqueCells::kCellSize - 1) / OpaqueCells::kCellSize;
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

OpaqueCells::OpaqueCells(int width, int height)
    : m_bounds{0, 0, width, height},
      m_columns(CellsFor(width)),
      m_rows(CellsFor(height)),
      m_opaque(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), false) {}

void OpaqueCells::Write(const Rect& rect, const std::uint8_t* texels, int pitch) {
    for (int row = rect.top / kCellSize; row < CellsFor(rect.bottom); ++row) {
        for (int column = rect.left / kCellSize; column < CellsFor(rect.right); ++column) {
            const Rect cell = Intersection(
                {column * kCellSize, row * kCellSize, (column + 1) * kCellSize, (row + 1) * kCellSize}, m_bounds);
            const Rect part = Intersection(cell, rect);
            const std::size_t index = IndexOf(column, row);
            // A cell that is only partly written keeps what it was known to be, unless the write spoils it.
            m_opaque[index] = IsOpaque(part, rect, texels, pitch) && (part == cell || m_opaque[index]);
        }
    }
}

void OpaqueCells::Forget(const Rect& rect) {
    for (int row = std::max(rect.top, 0) / kCellSize; row < std::min(CellsFor(rect.bottom), m_rows); ++row)
        for (int column = std::max(rect.left, 0) / kCellSize; column < std::min(CellsFor(rect.right), m_columns);
             ++column)
            m_opaque[IndexOf(column, row)] = false;
}

bool OpaqueCells::AreOpaque(const Rect& rect) const {
    if (rect.IsEmpty())
        return true;
    for (int row = std::max(rect.top, 0) / kCellSize; row < std::min(CellsFor(rect.bottom), m_rows); ++row)
        for (int column = std::max(rect.left, 0) / kCellSize; column < std::min(CellsFor(rect.right), m_columns);
             ++column)
            if (!m_opaque[IndexOf(column, row)])
                return false;
    return true;
}

}  // namespace gfx
