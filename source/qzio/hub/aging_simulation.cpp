#include "qzio/hub/aging_simulation.h"

#include "platform/math/random.h"

namespace IO {
namespace {

constexpr int kShortestStartWait = 480;
constexpr int kStartWaitSpread = 100;
constexpr int kLowestKnobStep = -16834;
constexpr int kHighestKnobStep = 16833;

/// True when the countdown runs out.
bool CountDown(int& frames) {
    return frames > 0 && --frames == 0;
}

}  // namespace

void AgingSimulation::SetEnabled(bool enabled) {
    if (!enabled) {
        AgingSimulation idle;
        idle.m_testMode = m_testMode;
        *this = idle;
    }
    m_enabled = enabled;
}

void AgingSimulation::Update() {
    if (!m_enabled)
        return;
    m_servicePressed = CountDown(m_serviceCountdown);
    UpdateStart();
    UpdateKnob();
}

void AgingSimulation::UpdateStart() {
    m_startPressed = false;
    if (m_testMode)
        return;
    if (m_startCountdown > 0)
        m_startPressed = CountDown(m_startCountdown);
    else
        m_startCountdown = kShortestStartWait + RandomRange(0, kStartWaitSpread);
}

void AgingSimulation::UpdateKnob() {
    if (m_knobCountdown != 0) {
        --m_knobCountdown;
    } else {
        const std::int32_t draw = GetRandomEngine().Between(0, 0xFFFF);
        m_knobCountdown = draw & 0xFF;
        m_knob = draw >> 8 & 1;
        m_knobStep = static_cast<std::uint16_t>(GetRandomEngine().Between(kLowestKnobStep, kHighestKnobStep));
    }
    m_knobOffsets[m_knob] += m_knobStep;
}

}  // namespace IO
