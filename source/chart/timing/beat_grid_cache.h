#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "chart/data/nyl_data.h"
#include "chart/timing/chart_maps.h"

namespace NYLTYPES {

/// Evenly spaced positions through a chart that has passed the time pass, built once per step.
/// The grid starts afresh at every time signature and stops before the chart's end.
class BeatGridCache {
public:
    explicit BeatGridCache(const NylData& chart);

    /// A step of 0 or less is a quarter of a beat, or half a beat from 255 BPM up.
    const PositionList& GetGrid(int32_t step);
    /// The points of the grid from tick `first` to tick `last`, both included.
    PositionList GetGridRange(int32_t step, int32_t first, int32_t last);

    /// True once more points were asked for than any real chart has; answers are cut short from then on.
    bool IsExhausted() const { return m_pointsSpent > kPointBudget; }

private:
    static constexpr size_t kPointBudget = 2'000'000;

    PositionList BuildGrid(int32_t step);
    EventPos PointAt(int32_t tick) const;

    const NylData& m_chart;
    TempoMap m_tempos;
    LastAtMostSearch<int32_t> m_meterAtTick;
    bool m_gridsAreSorted;
    std::map<int32_t, PositionList> m_grids;
    size_t m_pointsSpent = 0;
};

}  // namespace NYLTYPES
