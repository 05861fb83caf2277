/*
 * Tracks opaque areas of a level in two bit grids, one of small cells and one of large. `Write`
 * updates the small cells from the texels and then derives the large ones from them, while
 * `Forget` clears both. `AreOpaque` asks the large grid first and looks at small cells only where
 * a large one is unknown. This rests on one invariant: a large cell is known only while each small
 * cell in it is.
 */
#include "host/gfx/opaque_cells.h"

#include <algorithm>
#include <bit>

#include "host/gfx/rects.h"

namespace gfx {
namespace {

constexpr int kBytesPerTexel = 4;
constexpr int kAlphaByte = 3;
constexpr std::uint8_t kFullAlpha = 0xFF;
constexpr int kCellsPerWord = 64;
constexpr std::uint64_t kAllCells = ~std::uint64_t{0};

// Rounds up, so a partial cell at the end counts: 17 texels in cells of 16 give 2. It also counts
// the words for a row's bits.
int CellsFor(int texels, int size) {
    return (texels + size - 1) / size;
}

// `texels` points at the top left of `written`, not of the level, so coordinates are made relative
// to it. `part` must lie within `written`.
bool IsOpaque(const Rect& part, const Rect& written, const std::uint8_t* texels, int pitch) {
    for (int y = part.top; y < part.bottom; ++y) {
        const std::uint8_t* row = texels + static_cast<std::ptrdiff_t>(y - written.top) * pitch;
        for (int x = part.left; x < part.right; ++x)
            if (row[(x - written.left) * kBytesPerTexel + kAlphaByte] != kFullAlpha)
                return false;
    }
    return true;
}

/// Whether any texel of the rectangle is opaque.
bool HoldsOpaqueTexel(const Rect& rect, const std::uint8_t* texels, int pitch) {
    std::uint8_t found = 0;
    for (int y = 0; y < rect.Height(); ++y) {
        const std::uint8_t* alpha = texels + static_cast<std::ptrdiff_t>(y) * pitch + kAlphaByte;
        for (int x = 0; x < rect.Width(); ++x)
            found |= static_cast<std::uint8_t>(alpha[x * kBytesPerTexel] == kFullAlpha);
    }
    return found != 0;
}

}  // namespace

// `wordsPerRow` is computed from `columns`, and `known` from both counts, so the members must stay
// declared in this order. A level 200 texels wide has 100 small columns, which take 2 words a row.
OpaqueCells::Grid::Grid(int cellSize, int width, int height)
    : size(cellSize),
      columns(CellsFor(width, cellSize)),
      rows(CellsFor(height, cellSize)),
      wordsPerRow(CellsFor(columns, kCellsPerWord)),
      known(static_cast<std::size_t>(wordsPerRow) * static_cast<std::size_t>(rows), 0) {}

bool OpaqueCells::Grid::IsKnown(int column, int row) const {
    const std::uint64_t word = known[static_cast<std::size_t>(row) * wordsPerRow + column / kCellsPerWord];
    return (word >> column % kCellsPerWord & 1) != 0;
}

void OpaqueCells::Grid::SetKnown(int column, int row, bool isKnown) {
    std::uint64_t& word = known[static_cast<std::size_t>(row) * wordsPerRow + column / kCellsPerWord];
    const std::uint64_t bit = std::uint64_t{1} << column % kCellsPerWord;
    word = isKnown ? word | bit : word & ~bit;
}

// Clears the bits a word at a time. For columns 60 up to 70 the first step clears bits 60 to 63 of
// word 0, the second bits 0 to 5 of word 1.
void OpaqueCells::Grid::Forget(int row, int left, int right) {
    std::uint64_t* line = &known[static_cast<std::size_t>(row) * wordsPerRow];
    for (int column = left; column < right;) {
        const int first = column % kCellsPerWord;
        const int count = std::min(right - column, kCellsPerWord - first);
        // A full word has a mask of its own, since shifting a 64-bit number by 64 is undefined.
        const std::uint64_t cells = count == kCellsPerWord ? kAllCells : ((std::uint64_t{1} << count) - 1) << first;
        line[column / kCellsPerWord] &= ~cells;
        column += count;
    }
}

int OpaqueCells::Grid::FirstUnknown(int row, int left, int right) const {
    const std::uint64_t* line = &known[static_cast<std::size_t>(row) * wordsPerRow];
    // Each further step starts at the first column of the next word.
    for (int column = left; column < right; column = (column / kCellsPerWord + 1) * kCellsPerWord) {
        // The bits past the last column are never set, so a row's last word always ends in unknown cells.
        if (const std::uint64_t unknown = ~line[column / kCellsPerWord] >> column % kCellsPerWord; unknown != 0)
            return std::min(column + std::countr_zero(unknown), right);
    }
    return right;
}

// Rounds outwards to take in cells that are only partly touched, and stays within the grid. With
// cells of 2 texels, the span from 3 to 17 gives columns 1 up to 9.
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
    // Without an opaque texel the write spoils every cell that it touches, as a glyph's picture does.
    if (!HoldsOpaqueTexel(rect, texels, pitch)) {
        Forget(rect);
        return;
    }
    const Rect small = m_small.CellsOf(rect);
    for (int row = small.top; row < small.bottom; ++row) {
        const int cellTop = row * kSmallCellSize;
        // Cut at the level's edge, so that a cell sticking out of the level counts as wholly
        // written once its texels inside are. In a level 5 texels high, the last small cell covers
        // only row 4.
        const int cellBottom = std::min(cellTop + kSmallCellSize, m_bounds.bottom);
        const int top = std::max(cellTop, rect.top), bottom = std::min(cellBottom, rect.bottom);
        const bool wholeRows = top == cellTop && bottom == cellBottom;
        for (int column = small.left; column < small.right; ++column) {
            const int cellLeft = column * kSmallCellSize;
            const int cellRight = std::min(cellLeft + kSmallCellSize, m_bounds.right);
            const int left = std::max(cellLeft, rect.left), right = std::min(cellRight, rect.right);
            // A cell that is only partly written keeps what it was known to be, unless the write spoils it: one not
            // known stays so whatever the write holds.
            if ((wholeRows && left == cellLeft && right == cellRight) || m_small.IsKnown(column, row))
                m_small.SetKnown(column, row, IsOpaque({left, top, right, bottom}, rect, texels, pitch));
        }
    }
    // A large cell is read from its small cells alone.
    const Rect large = m_large.CellsOf(rect);
    // Runs after the small cells are up to date. Large column 1 reads small columns 8 up to 16, or
    // up to 10 in a level 20 texels wide.
    constexpr int kSmallPerLarge = kCellSize / kSmallCellSize;
    for (int row = large.top; row < large.bottom; ++row) {
        const int firstRow = row * kSmallPerLarge, endRow = std::min(firstRow + kSmallPerLarge, m_small.rows);
        for (int column = large.left; column < large.right; ++column) {
            const int firstColumn = column * kSmallPerLarge;
            const int endColumn = std::min(firstColumn + kSmallPerLarge, m_small.columns);
            bool opaque = true;
            for (int smallRow = firstRow; opaque && smallRow < endRow; ++smallRow)
                opaque = m_small.FirstUnknown(smallRow, firstColumn, endColumn) == endColumn;
            m_large.SetKnown(column, row, opaque);
        }
    }
}

// A large cell is cleared even if only one of its small cells is touched. The others keep their
// bits, so `AreOpaque` can still find them.
void OpaqueCells::Forget(const Rect& rect) {
    for (Grid* grid : {&m_large, &m_small}) {
        const Rect cells = grid->CellsOf(rect);
        for (int row = cells.top; row < cells.bottom; ++row)
            grid->Forget(row, cells.left, cells.right);
    }
}

// False means only that opacity is not known: a small cell touched at its edge must be known as a
// whole.
bool OpaqueCells::AreOpaque(const Rect& rect) const {
    // `CellsOf` rounds outwards, so an empty rectangle with both side edges at 3 would still touch
    // a column of cells.
    if (rect.IsEmpty())
        return true;
    const Rect large = m_large.CellsOf(rect);
    for (int row = large.top; row < large.bottom; ++row) {
        for (int column = m_large.FirstUnknown(row, large.left, large.right); column < large.right;
             column = m_large.FirstUnknown(row, column + 1, large.right)) {
            // Only the part of the rectangle inside this large cell is looked up. For a span from
            // 0 to 20 with large column 1 unknown, that is 16 to 20, small columns 8 up to 10.
            const Rect small = m_small.CellsOf(Intersection(rect, m_large.CellRect(column, row, m_bounds)));
            for (int smallRow = small.top; smallRow < small.bottom; ++smallRow)
                if (m_small.FirstUnknown(smallRow, small.left, small.right) != small.right)
                    return false;
        }
    }
    return true;
}

}  // namespace gfx
