/*
 * Turns knob and button input into per-frame values that pads hold. Each cPadBase enters itself in
 * a fixed list, which UpdatePads walks. TakeInputSnapshot must run before it in a frame, since
 * volume and button pads read the shared snapshot; tick pads read the knob's position themselves.
 */
#include "io/pads.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "io/knob_tracker.h"

using IO::Knob;
using IO::Switch;

namespace {

constexpr std::size_t kPadListSize = 24;
/// A third of a turn in one frame is no turn.
constexpr int kJump = 342;
constexpr int kTickPadSettleFrames = 60;

/// In the order of InputSnapshot::Bits.
constexpr Switch kSnapshotSwitches[] = {Switch::BtA, Switch::BtB,   Switch::BtC,     Switch::BtD, Switch::FxL,
                                        Switch::FxR, Switch::Start, Switch::Service, Switch::Coin};

io::InputSnapshot g_snapshot;
std::array<cPadBase*, kPadListSize> g_pads{};
std::optional<cPadTickVol> g_tickPads[IOUtility::kKnobResolutionCount][qzio::kKnobCount];

}  // namespace

namespace io {

const InputSnapshot& GetInputSnapshot() {
    return g_snapshot;
}

void TakeInputSnapshot() {
    // Replacing the whole snapshot drops last frame's switches; the loop below only sets bits.
    // Start, the seventh entry, becomes bit 6.
    g_snapshot = {{static_cast<std::int16_t>(IOUtility::GetAnalogKnobDelta(Knob::Left)),
                   static_cast<std::int16_t>(IOUtility::GetAnalogKnobDelta(Knob::Right))}};
    for (std::size_t bit = 0; bit < std::size(kSnapshotSwitches); ++bit)
        g_snapshot.held |= std::uint32_t{IOUtility::IsHeld(kSnapshotSwitches[bit])} << bit;
}

void UpdatePads() {
    for (cPadBase* pad : g_pads) {
        if (pad)
            pad->Update();
    }
}

void ResetPads() {
    for (auto& pads : g_tickPads) {
        for (auto& pad : pads)
            pad.reset();
    }
    // Pads owned elsewhere live on, but UpdatePads no longer reaches them.
    g_pads = {};
    g_snapshot = {};
}

}  // namespace io

// Takes the first free slot. With all 24 taken the pad stays out of the list, and UpdatePads
// passes it by.
cPadBase::cPadBase() {
    if (const auto slot = std::ranges::find(g_pads, nullptr); slot != g_pads.end())
        *slot = this;
}

cPadBase::~cPadBase() {
    std::ranges::replace(g_pads, this, nullptr);
}

// Starts at 0, or at the limit nearest to it: 10..50 starts at 10, -50..-10 at -10.
cPadVol::cPadVol(Knob knob, int minimum, int maximum, int scale)
    : m_knob(knob),
      m_minimum(minimum),
      m_maximum(maximum),
      m_scale(scale),
      m_value(std::min(std::max(minimum, 0), maximum)) {}

void cPadVol::SetEnabled(bool enabled) {
    cPadBase::SetEnabled(enabled);
    // Update returns early while disabled, so the last movement would otherwise linger.
    if (!enabled)
        m_movement = 0;
}

void cPadVol::Update() {
    if (!IsEnabled())
        return;
    const auto [left, right] = g_snapshot.knobMovement;
    m_previous = m_value;
    m_movement = m_scale * (m_knob == Knob::Left ? left : m_knob == Knob::Right ? right : left + right);
    m_value += m_movement;
    // Wrapping shifts by the length of the range, so both limits are the same point: in 0..100, -3
    // becomes 97.
    if (m_value < m_minimum)
        m_value = m_wrap ? m_value + (m_maximum - m_minimum) : m_minimum;
    else if (m_value > m_maximum)
        m_value = m_wrap ? m_value - (m_maximum - m_minimum) : m_maximum;
}

cPadTickVol::cPadTickVol(Knob knob, int stepSize, int settleFrames)
    : m_knob(knob == Knob::Right ? Knob::Right : Knob::Left),
      m_stepSize(stepSize),
      m_settleFrames(settleFrames),
      m_lastPosition(ReadPosition()) {}

int cPadTickVol::ReadPosition() const {
    return static_cast<int>(IOUtility::GetAnalogKnobValue(m_knob));
}

// Counts whole steps from an anchor position. Only a difference that changes by more than 1 in a
// frame counts as movement, so jitter gives no steps.
void cPadTickVol::Update() {
    m_steps = 0;
    if (!IsEnabled())
        return;
    const int position = ReadPosition();
    const int difference = IOUtility::KnobDistance(m_lastPosition, position);
    if (std::abs(difference - m_previousDifference) > 1) {
        m_stillFrames = 0;
        if (const int steps = difference / m_stepSize; steps != 0) {
            // A jump or a reversal reports nothing, yet the anchor below still moves.
            if (std::abs(difference) < kJump && difference * m_previousDifference >= 0)
                m_steps = steps;
            // The remainder stays for later: with a step of 10 and a difference of 27, two steps
            // are reported and 7 units remain.
            m_lastPosition = position - difference % m_stepSize;
        }
    } else {
        m_stillFrames = std::min(m_stillFrames + 1, m_settleFrames);
        // After enough still frames the leftover is dropped, so it cannot complete a step later.
        if (m_stillFrames == m_settleFrames)
            m_lastPosition = position;
    }
    m_previousDifference = difference;
}

void cPadButton::Update() {
    m_pressed = g_snapshot.held & ~m_held;
    m_released = m_held & ~g_snapshot.held;
    // Must come last, as both lines above compare with the previous frame.
    m_held = g_snapshot.held;
}

namespace IOUtility {

void CreateKnobTickPads() {
    for (int resolution = 0; resolution < kKnobResolutionCount; ++resolution) {
        for (std::uint32_t knob = 0; knob < qzio::kKnobCount; ++knob)
            g_tickPads[resolution][knob].emplace(Knob{knob}, kUnitsPerKnobTick[resolution], kTickPadSettleFrames);
    }
}

int GetKnobTicksForTest(Knob source, KnobResolution resolution) {
    if (source > Knob::Right)
        return GetKnobDelta(Knob::Both, resolution);
    if (resolution > KnobResolution::Coarse)
        resolution = KnobResolution::Fine;
    const auto& pad = g_tickPads[static_cast<std::size_t>(resolution)][static_cast<std::size_t>(source)];
    // The pad is empty until CreateKnobTickPads has run, and again after ResetPads.
    return pad ? pad->GetSteps() : 0;
}

}  // namespace IOUtility
