#pragma once

#include "host/cabinet/cabinet.h"
#include "host/cabinet/timeline.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

// The cabinet from the inside. Only the board libraries of this folder include this.
namespace cabinet {

/// The control panel and the coin door at one moment.
struct PanelSample {
    std::array<bool, kButtonCount> buttons{};
    std::array<std::uint16_t, kKnobCount> knobs{};
    bool coinSwitch = false;
    Jack jack = Jack::Empty;

    bool IsDown(Button button) const { return buttons[static_cast<std::size_t>(button)]; }
};

struct Machine {
    std::array<SwitchTimeline, kButtonCount> buttons;
    std::array<KnobTimeline, kKnobCount> knobs;
    std::array<SwitchTimeline, kTenKeyCount> tenKeys;
    SwitchTimeline coinSwitch;
    int coinsAccepted = 0;
    std::optional<Card> card;
    Jack jack = Jack::Empty;
    Outputs outputs;

    PanelSample SamplePanel(Time at);
    /// The pad as both readers scan it: column by column, each from the bottom.
    std::array<bool, kTenKeyCount> ScanTenKeys();
};

/// Holds the machine's lock for as long as it lives.
class LockedMachine {
public:
    LockedMachine();

    Machine* operator->() const { return &m_machine; }
    Machine& operator*() const { return m_machine; }

private:
    std::unique_lock<std::mutex> m_lock;
    Machine& m_machine;
};

/// A board's sampling clock.
///
/// The status records carry no times: a driver numbers the samples itself, one step apart, and
/// lets that numbering lag behind the clock by up to three steps. The sampler keeps the same
/// numbering and looks at the panel half a step after each of those times, so that an input is
/// reported within half a step of when it happened.
class PanelSampler {
public:
    PanelSampler(int stepMs, int batchSize) : m_stepMs(stepMs), m_batchSize(batchSize) {}

    /// The samples that are due, oldest first; the newest `batchSize` when there are more. They stay until the next
    /// call, whose samples take their room.
    std::span<const PanelSample> TakeDueSamples(Machine& machine);

private:
    std::vector<PanelSample> m_samples;
    std::int64_t m_stepMs;
    std::int64_t m_batchSize;
    std::int64_t m_nextMs = 0;
};

}  // namespace cabinet
