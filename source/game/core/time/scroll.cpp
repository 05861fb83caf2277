/*
 * Works out once where each tempo segment begins on the scroll axis, then answers a time with its
 * segment's start plus the distance covered since. Positions join up at the boundaries.
 */
#include "game/core/time/scroll.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Game {
namespace {

constexpr float kScrollPerTempoSecond = kScrollPerBeat / 60.0f;
constexpr float kConstantSpeedTempo = 100.0f;

}  // namespace

DrawTimingCalculator::DrawTimingCalculator(std::vector<TempoSegment> segments, bool constantSpeed)
    : m_segments(std::move(segments)), m_constantSpeed(constantSpeed) {
    if (m_segments.empty())
        return;
    // The first segment also covers the time before it.
    m_startPositions.push_back(Distance(m_segments.front(), m_segments.front().time));
    for (std::size_t i = 1; i < m_segments.size(); ++i) {
        const TempoSegment& before = m_segments[i - 1];
        m_startPositions.push_back(m_startPositions.back() + Distance(before, m_segments[i].time - before.time));
    }
}

float DrawTimingCalculator::ScrollPosition(float time) const {
    if (m_segments.empty())
        return 0.0f;
    // Counts the segments that start strictly before `time`. On a boundary the earlier one is
    // used, and its end is the next one's start position.
    const auto begun = std::ranges::lower_bound(m_segments, time, {}, &TempoSegment::time) - m_segments.begin();
    if (begun == 0)
        return Distance(m_segments.front(), time);
    const TempoSegment& current = m_segments[begun - 1];
    return m_startPositions[begun - 1] + Distance(current, time - current.time);
}

float DrawTimingCalculator::GetTempo(float time) const {
    if (m_segments.empty())
        return 0.0f;
    // Here a segment counts from its exact start, so a boundary gives the new tempo.
    const auto next = std::ranges::upper_bound(m_segments, time, {}, &TempoSegment::time);
    return next == m_segments.begin() ? next->bpm : (next - 1)->bpm;
}

float DrawTimingCalculator::Distance(const TempoSegment& segment, float seconds) const {
    if (segment.stop)
        return 0.0f;
    const float rate = m_constantSpeed ? kConstantSpeedTempo : segment.bpm * segment.speedMultiplier;
    // At tempo 120 and multiplier 1, 2 seconds give 2 * 120 * 8 = 1920, four beats of 480.
    return seconds * rate * kScrollPerTempoSecond;
}

}  // namespace Game
