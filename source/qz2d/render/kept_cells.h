#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "host/gfx/state.h"
#include "host/gfx/types.h"
#include "host/gfx/vertex.h"
#include "qz2d/render/ink_record.h"

namespace QZ2D {

/// The cells of an atlas that is drawn afresh in every capture. A cell that got one draw in the last capture keeps
/// what it holds when the same draw comes again (the same vertices, state and texels), and that draw is left out;
/// any other draw into it first clears it. The pictures are those of a capture that clears and draws everything.
/// Nothing is kept after a capture with a new cell, or with a draw that spans cells, lies outside them or cannot be
/// placed: the next one clears as before. Main thread.
class KeptCells {
public:
    using ClearArea = std::function<void(const gfx::Rect&)>;
    using AlignArea = std::function<gfx::Rect(const gfx::Rect&)>;

    /// The next capture keeps nothing.
    void AddCell(const gfx::Rect& cell);
    /// Forgets the cells.
    void Reset() { *this = {}; }

    /// Before a capture into the target, with what clears a part of it. False when nothing can be kept: the capture
    /// then clears all that the last one may have drawn.
    bool Begin(const gfx::TexturePtr& target, ClearArea clear);
    /// After a Begin that kept something: the parts that are cleared before the first draw, around what each cell
    /// that is not kept holds. Until the next Begin.
    std::span<const gfx::Rect> AreasToClear() const { return m_areasToClear; }
    /// Before a draw of the capture, whose vertices `rows` takes to clip space: false when it is left out.
    bool BeforeDraw(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices,
                    const std::array<float, 16>& rows, const gfx::RenderState& state, const gfx::Surface& target);
    /// Before a draw whose pixels are not known.
    void BeforeUnplacedDraw();
    /// After the last draw: clears the cells that were not drawn again.
    void End();
    /// Instead of End, for a capture that did not start: everything stays as it was.
    void Cancel();
    /// After End: of the parts whose lower levels are read, each taken out to whole texels of the smallest level,
    /// those that lie over cells that changed since their levels were last made, into `areas`, which it empties
    /// first. Notes the cells that they cover as made. Once a capture could not place a draw, the parts whole.
    void LevelsToMake(std::span<const gfx::Rect> read, const AlignArea& align, std::vector<gfx::Rect>& areas);

    /// Cells that kept what they held in the last capture.
    int KeptCount() const;

private:
    /// Its vertices keep their room from capture to capture.
    struct Draw {
        gfx::Primitive primitive{};
        std::vector<gfx::TexturedVertex> vertices;
        gfx::RenderState state;
        std::array<std::uint64_t, gfx::kSamplerCount> writes{};

        bool IsAgain(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices,
                     const gfx::RenderState& state) const;
        void Take(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices,
                  const gfx::RenderState& state);
        /// Lets go of its textures and shaders.
        void Forget() { state = {}; }
    };

    enum class Hold : std::uint8_t {
        Cleared,  ///< Cleared in this capture, or holds nothing.
        Waiting,  ///< Holds its last draw, which has not come again yet.
        Kept,     ///< Its last draw came again and was left out.
    };

    struct Cell {
        gfx::Rect rect;
        gfx::Rect ink;     ///< Where the last capture drew in it.
        gfx::Rect newInk;  ///< Where this capture has drawn.
        int draws = 0;     ///< In this capture.
        Hold hold = Hold::Cleared;
        bool changed = false;  ///< In this capture.
        /// Where its lower levels were made from what it holds, in texels of level 0.
        gfx::Rect levelsMade;
        Draw held;   ///< While it has one.
        Draw first;  ///< This capture's first draw, while it can be kept.
        bool hasHeld = false;
        bool hasFirst = false;
    };

    static bool IsKeepable(const gfx::RenderState& state);
    Cell* CellOf(const std::vector<gfx::Rect>& boxes);
    void ClearWaiting();
    void ClearCell(Cell& cell);

    std::vector<Cell> m_cells;
    gfx::TexturePtr m_target;
    ClearArea m_clear;
    bool m_capturing = false;
    bool m_lastWasPlaced = false;  ///< Every draw of the last capture lay in one cell.
    bool m_placed = false;
    /// Until a capture puts ink outside the cells, the texels there stay clear, and so do their lower levels.
    bool m_outsideIsClear = true;
    InkRecord m_boxes;
    std::vector<gfx::Rect> m_areasToClear;
};

}  // namespace QZ2D
