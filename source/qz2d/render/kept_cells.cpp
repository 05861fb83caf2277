/*
 * Saves redrawing the cells of a target whose single draw is the same as in the last capture.
 * Begin decides which cells may wait for their old draw, BeforeDraw compares each draw with it and
 * returns false when the pixels can stay, and End turns what was seen into the record for the next
 * capture. A draw that cannot be assigned to one cell makes the next capture start afresh.
 * LevelsToMake uses the same record to find the areas whose smaller levels are out of date, so it
 * belongs after End.
 */
#include "qz2d/render/kept_cells.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/gfx/rects.h"
#include "host/gfx/texture.h"

namespace QZ2D {
namespace {

/// Vertices that each of a cell's draws has room for from the start: a few quads.
constexpr std::size_t kRoomForVertices = 64;

bool SameVertices(std::span<const gfx::TexturedVertex> first, std::span<const gfx::TexturedVertex> second) {
    // Compared byte by byte, so 0.0 and -0.0 differ; that costs a redraw, never a wrong picture.
    return first.size() == second.size() && std::memcmp(first.data(), second.data(), first.size_bytes()) == 0;
}

/// Of two rectangles, one that is known to lie in the union of both.
gfx::Rect Larger(const gfx::Rect& first, const gfx::Rect& second) {
    // Two boxes side by side with the same rows join into one. For two that lie diagonally the
    // smaller is forgotten, which only means that its levels are made again.
    if (gfx::UnionWaste(first, second) == 0)
        return gfx::Union(first, second);
    return gfx::Area(second) > gfx::Area(first) ? second : first;
}

std::array<std::uint64_t, gfx::kSamplerCount> WritesOf(const gfx::RenderState& state) {
    std::array<std::uint64_t, gfx::kSamplerCount> writes{};
    for (std::size_t i = 0; i < writes.size(); ++i)
        writes[i] = state.textures[i] ? state.textures[i]->WriteCount() : 0;
    return writes;
}

}  // namespace

bool KeptCells::Draw::IsAgain(gfx::Primitive otherPrimitive, std::span<const gfx::TexturedVertex> otherVertices,
                              const gfx::RenderState& otherState) const {
    // The state compares everything but the textures' texels, which their write counts stand for.
    return primitive == otherPrimitive && SameVertices(vertices, otherVertices) && state == otherState &&
           writes == WritesOf(otherState);
}

void KeptCells::Draw::Take(gfx::Primitive newPrimitive, std::span<const gfx::TexturedVertex> newVertices,
                           const gfx::RenderState& newState) {
    primitive = newPrimitive;
    vertices.assign(newVertices.begin(), newVertices.end());
    state = newState;
    writes = WritesOf(newState);
}

void KeptCells::AddCell(const gfx::Rect& cell) {
    m_cells.push_back({.rect = cell});
    // A cell first drawn late in a track, or with a few more vertices than before, then allocates nothing.
    for (Draw* draw : {&m_cells.back().held, &m_cells.back().first})
        draw->vertices.reserve(kRoomForVertices);
    m_areasToClear.reserve(m_cells.size());
    // The next Begin then keeps nothing and treats every cell as changed.
    m_lastWasPlaced = false;
}

bool KeptCells::Begin(const gfx::TexturePtr& target, ClearArea clear) {
    // Worked out before m_target is replaced by the new target.
    const bool keeps = m_lastWasPlaced && target == m_target;
    m_target = target;
    m_clear = std::move(clear);
    m_capturing = true;
    m_placed = true;
    m_areasToClear.clear();
    for (Cell& cell : m_cells) {
        cell.newInk = {};
        cell.draws = 0;
        // A waiting cell still shows its old pixels, and its fate is settled by its first draw or
        // by End. The ink of the others is listed for clearing.
        cell.hold = keeps && cell.hasHeld ? Hold::Waiting : Hold::Cleared;
        cell.changed = !keeps || (cell.hold == Hold::Cleared && !cell.ink.IsEmpty());
        if (cell.hold == Hold::Cleared && !cell.ink.IsEmpty())
            m_areasToClear.push_back(cell.ink);
    }
    return keeps;
}

bool KeptCells::BeforeDraw(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices,
                           const std::array<float, 16>& rows, const gfx::RenderState& state,
                           const gfx::Surface& target) {
    if (!m_capturing || target.texture != m_target || target.level != 0)
        return true;
    // The record is used for this one draw only, to get its boxes.
    m_boxes.Restart();
    m_boxes.AddDraw(primitive, vertices, rows, state);
    if (m_boxes.anywhere) {
        BeforeUnplacedDraw();
        return true;
    }
    if (m_boxes.boxes.empty())
        return true;
    // The boxes include the slack of the ink record: in a cell that ends at 100, a quad reaching
    // 98 gives a box up to 100 and fits, while one reaching 99 gives 101 and does not, unless the
    // viewport or scissor cuts it.
    Cell* cell = CellOf(m_boxes.boxes);
    if (!cell) {
        BeforeUnplacedDraw();
        return true;
    }
    // Noted before the comparison, so that a kept cell has its ink carried over by End as well.
    for (const gfx::Rect& box : m_boxes.boxes)
        cell->newInk = cell->newInk.IsEmpty() ? box : gfx::Union(cell->newInk, box);
    if (cell->hold == Hold::Waiting) {
        if (cell->held.IsAgain(primitive, vertices, state)) {
            cell->hold = Hold::Kept;
            cell->draws = 1;
            return false;
        }
        ClearCell(*cell);
    }
    // Only the first draw is remembered. A second one, even over a kept cell, is drawn as usual,
    // but the count of two stops End from holding the cell.
    if (++cell->draws == 1) {
        cell->hasFirst = IsKeepable(state);
        if (cell->hasFirst)
            cell->first.Take(primitive, vertices, state);
    }
    cell->changed = true;
    return true;
}

void KeptCells::BeforeUnplacedDraw() {
    if (!m_capturing)
        return;
    m_placed = false;
    // This has to happen before the draw goes out: it may fall on a waiting cell, and clearing
    // that cell later would wipe it away.
    ClearWaiting();
}

void KeptCells::End() {
    if (!m_capturing)
        return;
    // Cells that nothing was drawn into lose their old picture here.
    ClearWaiting();
    // One unplaced draw may have left ink between the cells, and later captures do not turn this
    // on again.
    m_outsideIsClear = m_outsideIsClear && m_placed;
    for (Cell& cell : m_cells) {
        cell.ink = cell.newInk;
        if (cell.hold != Hold::Kept || cell.draws != 1) {
            // Swapping hands the vertex storage back and forth instead of allocating it anew.
            std::swap(cell.held, cell.first);
            cell.hasHeld = cell.draws == 1 && cell.hasFirst;
            if (!cell.hasHeld)
                cell.held.Forget();
        }
        cell.first.Forget();
        cell.hasFirst = false;
        if (cell.changed || !m_placed)
            cell.levelsMade = {};
    }
    m_lastWasPlaced = m_placed;
    m_capturing = false;
    m_clear = nullptr;
}

void KeptCells::Cancel() {
    m_capturing = false;
    m_clear = nullptr;
}

void KeptCells::LevelsToMake(std::span<const gfx::Rect> read, const AlignArea& align, std::vector<gfx::Rect>& areas) {
    areas.clear();
    for (const gfx::Rect& part : read) {
        // If only one of two cells under this part has changed, just that cell's share is listed.
        // Without a clear outside, the whole part is listed each time.
        const gfx::Rect whole = align(part);
        // One rectangle for each part, as each one costs a copy for every level.
        gfx::Rect stale = m_outsideIsClear ? gfx::Rect{} : whole;
        for (const Cell& cell : m_cells) {
            const gfx::Rect over = gfx::Intersection(align(cell.rect), whole);
            if (!over.IsEmpty() && !cell.levelsMade.Contains(over))
                stale = gfx::Union(stale, over);
        }
        if (stale.IsEmpty())
            continue;
        areas.push_back(stale);
        // Marked as made at once, so a later part that reads the same cell does not list it again;
        // the caller has to make all the areas it gets.
        for (Cell& cell : m_cells)
            cell.levelsMade = Larger(cell.levelsMade, gfx::Intersection(align(cell.rect), stale));
    }
}

int KeptCells::KeptCount() const {
    // Stands until the next Begin, and includes kept cells that were drawn over afterwards.
    return static_cast<int>(std::ranges::count(m_cells, Hold::Kept, &Cell::hold));
}

bool KeptCells::IsKeepable(const gfx::RenderState& state) {
    // The cell's depth and stencil are then left as they were cleared, so a kept cell needs neither cleared again.
    return !state.depth.enabled && !state.stencil.enabled;
}

KeptCells::Cell* KeptCells::CellOf(const std::vector<gfx::Rect>& boxes) {
    const auto holds = [&](const Cell& cell) {
        return std::ranges::all_of(boxes, [&](const gfx::Rect& box) { return cell.rect.Contains(box); });
    };
    // One cell must hold all the boxes; a draw spread over two cells counts as unplaced. The
    // pointer lasts until a cell is added.
    const auto found = std::ranges::find_if(m_cells, holds);
    return found != m_cells.end() ? &*found : nullptr;
}

void KeptCells::ClearWaiting() {
    for (Cell& cell : m_cells) {
        if (cell.hold == Hold::Waiting)
            ClearCell(cell);
    }
}

void KeptCells::ClearCell(Cell& cell) {
    if (!cell.ink.IsEmpty() && m_clear)
        m_clear(cell.ink);
    cell.hold = Hold::Cleared;
    // A cell without ink looks the same after clearing, so its levels stay valid.
    cell.changed = cell.changed || !cell.ink.IsEmpty();
}

}  // namespace QZ2D
