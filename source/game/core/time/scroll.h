#pragma once

#include <vector>

#include "chart/model/fumen_records.h"

namespace Game {

using TempoSegment = BpmInfo;

/// A scroll position counts this much for each beat.
inline constexpr float kScrollPerBeat = 480.0f;

/// Turns times into scroll positions: places along the lane, which stands still during a stop.
class DrawTimingCalculator {
public:
    /// The segments are in time order. With `constantSpeed` every one that moves counts as 100 beats a minute.
    explicit DrawTimingCalculator(std::vector<TempoSegment> segments, bool constantSpeed = false);

    /// 0 without segments.
    float ScrollPosition(float time) const;
    /// Of the segment that has begun by `time`, or else the first; 0 without segments.
    float GetTempo(float time) const;

private:
    float Distance(const TempoSegment& segment, float seconds) const;

    std::vector<TempoSegment> m_segments;
    std::vector<float> m_startPositions;
    bool m_constantSpeed;
};

}  // namespace Game
