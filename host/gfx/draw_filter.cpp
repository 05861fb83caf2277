/*
 * Decides whether a draw can be dropped, from a redraw history kept in the target's texture
 * storage and one process-wide switch. Skips advances that history and SkipsAlways only reads it.
 */
#include "host/gfx/draw_filter.h"

#include <algorithm>
#include <atomic>

#include "host/gfx/capture.h"
#include "host/gfx/storage.h"

namespace gfx {
namespace {

constexpr int kFramesToCountAsTransient = 30;

std::atomic<bool> g_screenDrawing = true;

bool IsDrawnEachFrame(const RedrawHistory& history) {
    return history.isDrawnEachFrame && !history.wasReadBack;
}

}  // namespace

void SetScreenDrawing(bool enabled) {
    g_screenDrawing = enabled;
}

bool IsScreenDrawing() {
    return g_screenDrawing;
}

bool DrawFilter::Skips(const Surface& target) const {
    if (!target)
        return !g_screenDrawing;
    RedrawHistory& history = target.texture->GetStorage().history;
    // Only a frame's first draw counts: a target first drawn in frames 7, 8 and 9 has a run of 3,
    // and a next draw in frame 11 restarts it at 1.
    if (history.lastFrame != m_frame) {
        const bool continues = history.lastFrame == m_frame - 1;
        history.framesInARow = continues ? std::min(history.framesInARow + 1, kFramesToCountAsTransient) : 1;
        history.lastFrame = m_frame;
    }
    // The run is capped at the limit, so equality holds from the 30th frame on.
    const bool isTransient = history.framesInARow == kFramesToCountAsTransient && !history.wasReadBack;
    if (history.isUnseen && !history.wasReadBack)
        return true;
    return !g_screenDrawing && (history.isScreen || isTransient || IsDrawnEachFrame(history));
}

// The target must have a texture; the run of frames is not consulted.
bool DrawFilter::SkipsAlways(const Surface& target) const {
    const RedrawHistory& history = target.texture->GetStorage().history;
    return (history.isUnseen && !history.wasReadBack) ||
           (!g_screenDrawing && (history.isScreen || IsDrawnEachFrame(history)));
}

}  // namespace gfx
