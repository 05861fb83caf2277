#pragma once

#include <array>
#include <cstdint>

#include "qzio/records.h"

namespace IO {

/// The hands of the unattended aging mode: they press START every few seconds and never leave the knobs alone.
/// The developer configuration switches them on, and scenes hurry them along.
class AgingSimulation {
public:
    /// Switching off forgets every pending press and the knob movement.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    /// START is left alone in the operator's test menus.
    void SetTestMode(bool testMode) { m_testMode = testMode; }

    /// Frames until the next START press. At 0 a new wait of 480 to 579 frames is drawn.
    int GetStartCountdown() const { return m_startCountdown; }
    void SetStartCountdown(int frames) { m_startCountdown = frames; }
    /// Frames until SERVICE is pressed for a credit; 0 when no press is pending.
    int GetServiceCountdown() const { return m_serviceCountdown; }
    void SetServiceCountdown(int frames) { m_serviceCountdown = frames; }

    void Update();

    bool IsStartPressed() const { return m_startPressed; }
    bool IsServicePressed() const { return m_servicePressed; }
    /// How far the knob was turned in this frame, and in all.
    std::uint16_t GetKnobStep(std::uint32_t knob) const { return knob == m_knob ? m_knobStep : 0; }
    std::uint16_t GetKnobOffset(std::uint32_t knob) const { return m_knobOffsets.at(knob); }

private:
    void UpdateStart();
    void UpdateKnob();

    bool m_enabled = false;
    bool m_testMode = false;
    int m_startCountdown = 0;
    bool m_startPressed = false;
    int m_serviceCountdown = 0;
    bool m_servicePressed = false;
    std::uint32_t m_knob = 0;
    std::uint16_t m_knobCountdown = 0;
    std::uint16_t m_knobStep = 0;
    std::array<std::uint16_t, qzio::kKnobCount> m_knobOffsets{};
};

}  // namespace IO
