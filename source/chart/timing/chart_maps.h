#pragma once

#include <cstdint>
#include <vector>

#include "chart/data/nyl_data.h"
#include "chart/timing/list_search.h"

namespace NYLTYPES {

/// Truncates toward zero, stopping at the ends of the range; NaN gives 0.
int32_t TruncateToInt(double value);

/// The length of a beat of a time signature; 0 when it has none.
int64_t TicksPerBeat(const BeatInfo& meter, uint32_t resolution);

/// The absolute tick of `pos`, counted on from the start of `meter`.
int32_t CountTicksFrom(const BeatInfo& meter, uint32_t resolution, const EventPos& pos);

/// Turns positions into absolute ticks, by a copy of the time signatures as they were when it was
/// made. One without a denominator is left out.
class MeterMap {
public:
    explicit MeterMap(const NylData& chart);

    const std::vector<BeatInfo>& Meters() const { return m_meters; }
    int32_t TickAt(const EventPos& pos) const;

private:
    std::vector<BeatInfo> m_meters;
    uint32_t m_resolution;
    SegmentSearch<EventPos> m_search;
};

/// Turns absolute ticks into milliseconds. The chart must outlive it and its tempo entries must keep
/// their ticks; their times are read as needed, so the time pass can fill them in one by one.
class TempoMap {
public:
    explicit TempoMap(const NylData& chart);

    /// Always finite. Before the first entry, time runs backward at its tempo.
    float TimeMsAt(int32_t tick) const;
    /// The time `ticks` after a position.
    float TimeMsAfter(const EventPos& pos, int32_t ticks) const;

private:
    const NylData& m_chart;
    SegmentSearch<int32_t> m_search;
};

inline constexpr double kMsPerMinute = 60000.0;

}  // namespace NYLTYPES
