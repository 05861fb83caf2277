#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/input/knob_direction.h"
#include "game/core/input/panel.h"

namespace Game {

/// In the knob's units, of which a turn has 65536, per frame: a smaller reading is taken for a still knob.
inline constexpr int kKnobDeadZoneWlk = 96;
inline constexpr int kKnobDeadZoneQxr = 128;
/// In turns: a reading that changes this much from the one before is a jump, not a turn.
inline constexpr float kKnobJumpChange = 0.05f;

/// One knob's movement per frame, without its noise, its implausible jumps and the recoil at the end of a turn.
class ConsiderationBoundaryTumami {
public:
    /// `side` is 1 for the left knob and 2 for the right.
    explicit ConsiderationBoundaryTumami(std::int32_t side, PanelSource panel = GetPanelHistory);

    /// Once a frame.
    void Sample();
    /// In turns; negative is left.
    float GetMovement() const { return m_movement; }

private:
    struct Reading {
        std::int64_t timeMs;
        float movement;
        float change;  ///< of the movement, from the reading before
    };

    void UpdateFilteredDelta(std::int64_t nowMs);

    PanelSource m_panel;
    std::size_t m_knobIndex = 0;
    int m_deadZone;
    std::vector<Reading> m_window;
    float m_movement = 0.0f;

    bool m_moving = false;
    bool m_shrinking = false;
    KnobDirection m_turnDirection = KnobDirection::Still;
    std::int64_t m_holdUntilMs = 0;
};

}  // namespace Game
