#pragma once

#include <array>
#include <cstdint>

#include "io/input.h"

namespace io {

/// The knobs and buttons as the pad readers see them.
struct InputSnapshot {
    enum Bits : std::uint32_t {
        kBtA = 1 << 0,
        kBtB = 1 << 1,
        kBtC = 1 << 2,
        kBtD = 1 << 3,
        kFxL = 1 << 4,
        kFxR = 1 << 5,
        kStart = 1 << 6,
        kService = 1 << 7,
        kCoin = 1 << 8,
    };

    std::array<std::int16_t, qzio::kKnobCount> knobMovement{};
    std::uint32_t held = 0;
};

const InputSnapshot& GetInputSnapshot();

/// Once per frame, before the scenes: takes the snapshot, then updates the listed pad readers.
void TakeInputSnapshot();
void UpdatePads();
/// Drops the knob tick pads and empties the list.
void ResetPads();

}  // namespace io

/// A reader that is updated every frame for as long as it exists. The list holds 24; one beyond that is left out.
class cPadBase {
public:
    cPadBase();
    virtual ~cPadBase();
    cPadBase(const cPadBase&) = delete;
    cPadBase& operator=(const cPadBase&) = delete;

    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    virtual void Update() = 0;

private:
    bool m_enabled = true;
};

/// A value that a knob, or both, turns up and down.
class cPadVol final : public cPadBase {
public:
    cPadVol(IO::Knob knob, int minimum, int maximum, int scale);

    void SetEnabled(bool enabled) override;
    /// Whether the value goes round instead of stopping at its ends.
    void SetWrap(bool wrap) { m_wrap = wrap; }
    void Update() override;

    int GetValue() const { return m_value; }
    int GetPreviousValue() const { return m_previous; }
    int GetMovement() const { return m_movement; }

private:
    IO::Knob m_knob;
    int m_minimum;
    int m_maximum;
    int m_scale;
    int m_value;
    int m_previous = 0;
    int m_movement = 0;
    bool m_wrap = false;
};

/// Counts a knob's steps from its position. A part of a step is forgotten after `settleFrames` of rest.
class cPadTickVol final : public cPadBase {
public:
    cPadTickVol(IO::Knob knob, int stepSize, int settleFrames);

    void Update() override;

    int GetSteps() const { return m_steps; }

private:
    int ReadPosition() const;

    IO::Knob m_knob;
    int m_stepSize;
    int m_settleFrames;
    int m_lastPosition;
    int m_previousDifference = 0;
    int m_steps = 0;
    int m_stillFrames = 0;
};

/// The edges of the snapshot's bits.
class cPadButton final : public cPadBase {
public:
    void Update() override;

    std::uint32_t GetPressed() const { return m_pressed; }
    std::uint32_t GetReleased() const { return m_released; }
    std::uint32_t GetHeld() const { return m_held; }

private:
    std::uint32_t m_pressed = 0;
    std::uint32_t m_released = 0;
    std::uint32_t m_held = 0;
};

namespace IOUtility {

/// Makes a cPadTickVol for each knob and resolution, from where the knobs stand now.
void CreateKnobTickPads();

/// For the page that compares the two: the steps of the left or right knob's pad, or for Both the knob tracker's.
int GetKnobTicksForTest(Knob source, KnobResolution resolution);

}  // namespace IOUtility
