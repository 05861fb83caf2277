#include "game/core/input/knob_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "chart/model/fumen_records.h"
#include "host/zel/time.h"
#include "platform/config.h"
#include "qz2d/log.h"
#include "qzio/api/sample_history.h"

namespace Game {
namespace {

constexpr float kTurnsPerUnit = 1.5259022e-5f;

constexpr double kWindowMs = 1000.0 / 12.0;
/// A reading for every millisecond that the window spans, and the one just taken: frames come at most at the display's
/// rate, so that however short they grow, the window keeps to the room that it took.
constexpr std::size_t kMostReadings = static_cast<std::size_t>(kWindowMs) + 2;
/// A reading that reaches this, or changes by kKnobJumpChange, is a jump, not a turn.
constexpr float kJumpMovement = 0.2f;

/// A movement above this is meant; for a while after it, a smaller one the other way is its recoil.
constexpr float kDeliberateMovement = 0.01f;
constexpr std::int64_t kRecoilMs = 100;

}  // namespace

ConsiderationBoundaryTumami::ConsiderationBoundaryTumami(std::int32_t side, PanelSource panel)
    : m_panel(std::move(panel)), m_deadZone(IsAppModeWLK() ? kKnobDeadZoneWlk : kKnobDeadZoneQxr) {
    m_window.reserve(kMostReadings);
    if (side == kSideRight)
        m_knobIndex = 1;
    else if (side != kSideLeft)
        QZ2D::LogWarning("[GameInputTumamiCursor]", "fail convert volume index");
}

void ConsiderationBoundaryTumami::Sample() {
    const std::int64_t nowMs = zel_time_tick_msec();
    const int delta = m_panel().knob[m_knobIndex].Delta();
    const float movement = std::abs(delta) <= m_deadZone ? 0.0f : static_cast<float>(delta) * kTurnsPerUnit;

    m_window.push_back({nowMs, movement, movement - (m_window.empty() ? 0.0f : m_window.back().movement)});
    std::erase_if(m_window,
                  [&](const Reading& reading) { return static_cast<double>(nowMs - reading.timeMs) > kWindowMs; });
    UpdateFilteredDelta(nowMs);
}

void ConsiderationBoundaryTumami::UpdateFilteredDelta(std::int64_t nowMs) {
    const auto steady = std::find_if(m_window.rbegin(), m_window.rend(), [](const Reading& reading) {
        return std::abs(reading.change) < kKnobJumpChange && std::abs(reading.movement) < kJumpMovement;
    });
    const float movement = steady != m_window.rend() ? steady->movement : 0.0f;
    const float size = std::abs(movement);

    if (m_holdUntilMs < nowMs)
        m_moving = m_shrinking = false;
    if (size > kDeliberateMovement) {
        m_moving = true;
        m_holdUntilMs = nowMs + kRecoilMs;
        m_turnDirection = DirectionOf(movement);
    }
    if (size < std::abs(m_movement))
        m_shrinking = true;

    const bool isRecoil = m_moving && m_shrinking && DirectionOf(movement) != m_turnDirection &&
                          nowMs < m_holdUntilMs && size < kDeliberateMovement;
    m_movement = isRecoil ? 0.0f : movement;
}

}  // namespace Game
