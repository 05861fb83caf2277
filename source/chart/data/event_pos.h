#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

namespace NYLTYPES {

/// Where a chart entry stands. The text gives measure, beat and tick; the time pass adds the rest.
/// Positions compare by measure, beat and tick alone.
struct EventPos {
    uint32_t measure = 0;  ///< from 1
    uint32_t beat = 0;     ///< within the measure, from 1
    uint32_t tick = 0;     ///< within the beat, from 0
    int32_t absTick = 0;   ///< ticks since measure 1, beat 1
    float timeMs = 0.0f;
    int32_t sampleIndex = 0;  ///< samples at 44.1 kHz; for a grid point, 120ths of a second

    friend constexpr std::strong_ordering operator<=>(const EventPos& a, const EventPos& b) {
        if (a.measure != b.measure)
            return a.measure <=> b.measure;
        if (a.beat != b.beat)
            return a.beat <=> b.beat;
        return a.tick <=> b.tick;
    }
    friend constexpr bool operator==(const EventPos& a, const EventPos& b) { return (a <=> b) == 0; }
};

using PositionList = std::vector<EventPos>;
using SharedPositionList = std::shared_ptr<PositionList>;

}  // namespace NYLTYPES
