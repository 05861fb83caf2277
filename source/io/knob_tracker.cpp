#include "io/knob_tracker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/zel/time.h"
#include "platform/math/numbers.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"

namespace IOUtility {
namespace {

/// The filter counts time in frames of 120 Hz.
constexpr double kTimeUnitsPerMs = 0.12;
constexpr double kDebounceTime = 5.0;

constexpr int kJump = 170;
constexpr int kSlowLimit = 2;
/// A frame that comes sooner than this after the last reading, as one does after a late frame, may show a turning knob
/// standing still or turned slowly: the board reports it only every few ms. So may a frame that the board's report has
/// not reached. Such a reading waits for the next frame. Slow turning shows a unit only every few frames: short frames
/// that each saw it still would be so many frames of rest, and the tick counters would let go of what they collected.
constexpr std::int64_t kShortestReadingMs = 6;
/// Slow movement is collected in tenths of a unit.
constexpr double kSlowScale = 10;
constexpr double kSlowDirectionThreshold = 30;
constexpr double kSlowReportThreshold = 60;

constexpr int kWobbleParts = 8;

template <class Number>
int Sign(Number value) {
    return (value > 0) - (value < 0);
}

}  // namespace

int KnobDistance(int from, int to) {
    constexpr int kMostBackwards = kKnobUnitsPerTurn / 2 - 1;
    return WrapIndex(to - from + kMostBackwards, kKnobUnitsPerTurn) - kMostBackwards;
}

std::optional<int> KnobDeltaFilter::Step(std::uint32_t position, bool reported) {
    const std::int64_t now = zel_time_tick_msec();
    if (m_lastTimeMs && (!reported || now - *m_lastTimeMs < kShortestReadingMs) &&
        std::abs(KnobDistance(static_cast<int>(m_position), static_cast<int>(position))) <= kSlowLimit)
        return std::nullopt;
    const double elapsed = static_cast<double>(now - m_lastTimeMs.value_or(now)) * kTimeUnitsPerMs;
    m_lastTimeMs = now;

    int delta = KnobDistance(static_cast<int>(std::exchange(m_position, position)), static_cast<int>(position));
    if (std::abs(delta) >= kJump)
        delta = 0;

    // A turn that goes on its way shows a unit or two in some frames, as its speed falls between the board's steps:
    // that is still the turn. Slow turning begins where the knob stood or went back.
    const bool turning = std::abs(delta) > kSlowLimit || (delta != 0 && Sign(delta) == m_turnDirection);
    Movement movement{Sign(delta), delta};
    if (turning)
        m_slowMovement = 0;
    else
        movement = CollectSlowMovement(delta, elapsed);
    m_turnDirection = turning ? movement.direction : 0;

    // What a new direction turns while it is tried is not lost: it comes with the first frame that trusts it. What a
    // direction that was never trusted turned is not part of another direction's turn.
    const int tried = movement.direction == m_candidateDirection ? m_triedAmount : 0;
    Debounce(movement.direction, elapsed);
    if (movement.direction != 0 && movement.direction == m_stableDirection) {
        m_triedAmount = 0;
        return movement.amount + tried;
    }
    m_triedAmount = movement.direction == 0 ? 0 : tried + movement.amount;
    return 0;
}

KnobDeltaFilter::Movement KnobDeltaFilter::CollectSlowMovement(int delta, double elapsed) {
    Movement movement;
    // A unit is worth as much whatever the frame's length, so a slow turn counts as far at 60 Hz as at 120 Hz; only
    // what leaks away is weighed by time.
    m_slowMovement += delta * kSlowScale;
    const double collected = std::abs(m_slowMovement);
    if (collected >= kSlowDirectionThreshold)
        movement.direction = Sign(m_slowMovement);
    if (collected >= kSlowReportThreshold) {
        movement.amount = movement.direction * static_cast<int>((collected - kSlowReportThreshold) * (1 / kSlowScale));
        m_slowMovement -= movement.amount * kSlowScale;
    }
    m_slowMovement -= Sign(m_slowMovement) * std::min(std::abs(m_slowMovement), elapsed);
    return movement;
}

void KnobDeltaFilter::Debounce(int direction, double elapsed) {
    if (direction == m_stableDirection) {
        m_candidateTime = 0;
    } else if (direction == m_candidateDirection) {
        m_candidateTime += elapsed;
    } else {
        // The frame that shows a new direction has already lasted: a tap that begins and ends within one long frame
        // would otherwise be forgotten before it is trusted.
        m_candidateDirection = direction;
        m_candidateTime = elapsed;
    }
    if (m_candidateTime >= kDebounceTime)
        m_stableDirection = m_candidateDirection;
}

void KnobTickCounter::Step(int movement, int unitsPerTick) {
    m_idleFrames = movement == 0 ? std::min(m_idleFrames + 1, kIdleFramesToForget) : 0;
    if (m_idleFrames == kIdleFramesToForget)
        m_remainder = 0;
    const int total = m_remainder + movement;
    m_ticks = total / unitsPerTick;
    m_remainder = total % unitsPerTick;
    // A knob that comes to rest past the middle of a tick has turned it: a step of a finer list is a whole one here.
    // Less than an eighth is the wobble of a hand that stops.
    if (m_idleFrames == kFramesToRest) {
        const int size = std::abs(m_remainder);
        if (2 * size >= unitsPerTick)
            m_ticks = Sign(m_remainder);
        if (2 * size >= unitsPerTick || kWobbleParts * size < unitsPerTick)
            m_remainder = 0;
    }
}

int KnobTickReader::Read(std::uint32_t position, bool reported) {
    if (const std::optional<int> movement = m_filter.Step(position, reported))
        m_counter.Step(*movement, kUnitsPerKnobTick[static_cast<std::size_t>(KnobResolution::Fine)]);
    else
        m_counter.Skip();
    return m_counter.GetTicks();
}

void KnobTracker::Update() {
    const bool reported = IO::GetDeviceHub().GetGameInput().HasNewSamples();
    for (const Knob id : {Knob::Left, Knob::Right}) {
        TrackedKnob& knob = m_knobs[static_cast<std::size_t>(id)];
        const std::optional<int> movement = knob.filter.Step(GetAnalogKnobValue(id), reported);
        for (int i = 0; i < kKnobResolutionCount; ++i) {
            if (movement)
                knob.counters[i].Step(*movement, kUnitsPerKnobTick[i]);
            else
                knob.counters[i].Skip();
        }
    }
}

int KnobTracker::GetTicks(Knob knob, KnobResolution resolution) const {
    if (knob > Knob::Right || resolution > KnobResolution::Coarse)
        return 0;
    return m_knobs[static_cast<std::size_t>(knob)].counters[static_cast<std::size_t>(resolution)].GetTicks();
}

KnobTracker& GetKnobTracker() {
    static KnobTracker tracker;
    return tracker;
}

}  // namespace IOUtility
