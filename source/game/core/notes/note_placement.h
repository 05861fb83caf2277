#pragma once

#include <utility>

#include "chart/script/nyl_script.h"
#include "game/core/time/draw_range.h"

namespace Game {

/// Where a note lies along the lane, and the scripts that move it while it is on screen.
class NotePlacement {
public:
    struct Spot {
        float position = 0.0f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
    };

    /// Takes scroll positions.
    NotePlacement(float start, float end, NylScript::ScriptList scripts)
        : m_start(start), m_end(end), m_scripts(std::move(scripts)) {}

    float GetPlainPosition() const { return m_scripts.empty() ? m_start : 0.0f; }
    float GetModifiedPosition() const { return m_scripts.empty() ? m_end - m_start : m_end; }

    /// Where each end is drawn in this frame.
    Spot LocateStart(const DrawRange& range) const { return Locate(m_start, range); }
    Spot LocateEnd(const DrawRange& range) const { return Locate(m_end, range); }

private:
    Spot Locate(float position, const DrawRange& range) const;

    float m_start;
    float m_end;
    NylScript::ScriptList m_scripts;
};

}  // namespace Game
