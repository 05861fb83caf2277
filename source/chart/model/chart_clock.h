#pragma once

#include <limits>

#include "chart/data/nyl_data.h"
#include "chart/timing/chart_maps.h"

namespace Game {

/// Where a range without an end stops.
inline constexpr float kOpenEnd = std::numeric_limits<float>::max();

/// A multiplication, which rounds differently from a division by 1000; judgement depends on which.
inline float ToSeconds(float milliseconds) {
    return milliseconds * 0.001f;
}

inline float TimeOf(const NYLTYPES::EventPos& pos) {
    return ToSeconds(pos.timeMs);
}

/// The tempo map with the model's unit, the second.
class ChartClock : public NYLTYPES::TempoMap {
public:
    using TempoMap::TempoMap;

    float TimeAfter(const NYLTYPES::EventPos& pos, int32_t ticks) const { return ToSeconds(TimeMsAfter(pos, ticks)); }
    float EndOf(const NYLTYPES::SpControlInfo& row) const { return TimeAfter(row.pos, row.duration); }
};

}  // namespace Game
