#pragma once

#include <array>

#include "host/gfx/types.h"

namespace QZ2D {

/// Which large upright rectangles that begin a pass are worth a pass of their own. A software rasteriser draws such
/// a rectangle on its fast path only in a pass of its own; left in one pass with what follows, it is drawn on the
/// general path, but not at all in the tiles that a later opaque draw of the pass covers whole. So a rectangle that
/// opaque draws mostly hid the last time it began a pass on its target is left in the pass that follows it. Only the
/// cost changes: the pixels are the same either way. Main thread.
class PassLeads {
public:
    /// At a rectangle of `pixels` that begins a pass on `target`: whether to end the pass after it.
    bool Begin(const gfx::Surface& target, const gfx::Rect& pixels);
    /// After the rectangle of the last Begin is drawn, and its pass ended or not: watches the pass that goes on from
    /// `drawsInPass` draws, and the rest of any pass still watched on the target.
    void Watch(int drawsInPass);
    bool Watches() const;
    /// Before each draw, with the draws that the device's pass holds: another target, or fewer draws than at the last
    /// draw, mean that the passes watched have ended.
    void BeforeDraw(const gfx::Surface& target, int drawsInPass);
    /// Of a draw of the passes watched: it hides what lies under these pixels.
    void NoteOpaque(const gfx::Rect& pixels);
    /// After each draw, with the draws that the device's pass then holds.
    void AfterDraw(int drawsInPass) { m_watchedDraws = drawsInPass; }

private:
    /// How much opaque draws hid of the last rectangle of these pixels that began a pass on one target. The target
    /// is named by its texture alone, so that nothing is held alive by it.
    struct Lead {
        const gfx::Texture* texture = nullptr;
        int level = 0;
        gfx::Rect pixels;
        long long hidden = 0;
        bool watched = false;
    };

    /// The rectangles that a frame begins passes with: the screens' grounds and lights, and a few captures'.
    static constexpr int kLeads = 8;

    std::array<Lead, kLeads> m_leads{};
    /// The lead that is replaced when a new one comes.
    int m_oldest = 0;
    /// The lead of the last Begin, until it is watched.
    Lead* m_begun = nullptr;
    int m_watchedDraws = 0;
};

}  // namespace QZ2D
