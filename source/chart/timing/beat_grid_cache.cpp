/*
 * Lays evenly spaced points through the chart and keeps one finished grid per step. GetGrid builds
 * a grid on first request with BuildGrid, which walks the time signatures and has PointAt fill in
 * each position. GetGridRange copies a stretch out of such a grid. Building and copying draw on
 * the same point budget, which bounds the total work on charts with extreme values.
 */
#include "chart/timing/beat_grid_cache.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace NYLTYPES {
namespace {

/// From this tempo up the default step doubles, so that fast songs do not drown in ticks.
constexpr float kHalfBeatStepBpm = 255.0f;
constexpr float kGridStampsPerMs = 0.12f;

int32_t TickOf(const BeatInfo& meter) {
    return meter.pos.absTick;
}

uint32_t DefaultStep(uint32_t resolution, float bpm) {
    // With a resolution of 240 this is 60 ticks below 255 BPM and 120 from there up. The minimum
    // of 1 keeps BuildGrid moving when the resolution is tiny.
    return std::max(1u, resolution / (bpm < kHalfBeatStepBpm ? 4 : 2));
}

}  // namespace

// The chart is kept by reference and must outlive the cache. Whether the time signatures are in
// tick order is checked once here, since it decides if GetGridRange may use binary search.
BeatGridCache::BeatGridCache(const NylData& chart)
    : m_chart(chart),
      m_tempos(chart),
      m_meterAtTick(chart.beatInfos, TickOf),
      m_gridsAreSorted(std::ranges::is_sorted(chart.beatInfos, {}, TickOf)) {}

const PositionList& BeatGridCache::GetGrid(int32_t step) {
    // All steps of 0 or less share entry 0. Map entries stay in place when others are added, so
    // references handed out earlier remain valid.
    const auto [entry, isNew] = m_grids.try_emplace(std::max(step, 0));
    if (isNew)
        entry->second = BuildGrid(entry->first);
    return entry->second;
}

PositionList BeatGridCache::GetGridRange(int32_t step, int32_t first, int32_t last) {
    std::span<const EventPos> candidates = GetGrid(step);
    // Checked after GetGrid, because building the grid may itself use up the budget.
    if (first > last || IsExhausted())
        return {};
    if (m_gridsAreSorted) {
        candidates = {std::ranges::lower_bound(candidates, first, {}, &EventPos::absTick),
                      std::ranges::upper_bound(candidates, last, {}, &EventPos::absTick)};
    }
    // Counts the points examined, so with unsorted time signatures each call pays for the whole
    // grid.
    m_pointsSpent += candidates.size();

    PositionList range(candidates.begin(), candidates.end());
    std::erase_if(range, [&](const EventPos& point) { return point.absTick < first || point.absTick > last; });
    return range;
}

PositionList BeatGridCache::BuildGrid(int32_t step) {
    const auto& meters = m_chart.beatInfos;
    const auto& tempos = m_chart.bpmInfos;
    PositionList grid;
    if (tempos.empty())
        return grid;

    size_t tempo = 0;
    for (size_t i = 0; i < meters.size(); ++i) {
        const int32_t end = i + 1 < meters.size() ? TickOf(meters[i + 1]) : m_chart.endPosition.absTick;
        // The 64-bit tick can step past the end of the 32-bit range without wrapping; only values
        // below `end` are narrowed.
        for (int64_t tick = TickOf(meters[i]); tick < end && !IsExhausted(); ++m_pointsSpent) {
            grid.push_back(PointAt(static_cast<int32_t>(tick)));
            // At most one tempo change per point, however many it has passed. Note counts depend on it.
            if (tempo + 1 < tempos.size() && tick >= tempos[tempo + 1].pos.absTick)
                ++tempo;
            tick += step > 0 ? step : DefaultStep(m_chart.beatResolution, tempos[tempo].bpm);
        }
    }
    return grid;
}

EventPos BeatGridCache::PointAt(int32_t tick) const {
    const BeatInfo& meter = m_chart.beatInfos[m_meterAtTick.Find(tick).value_or(0)];
    const int64_t beatLength = TicksPerBeat(meter, m_chart.beatResolution);
    // Such a time signature cannot be divided by below, so the point stays a default position.
    if (beatLength <= 0 || meter.numerator <= 0)
        return {};

    const int64_t ticks = int64_t{tick} - meter.pos.absTick;
    // In 4/4 with 240 ticks per beat, 1300 ticks are 5 whole beats: one measure on, beat 2, tick
    // 100.
    const int64_t beats = ticks / beatLength;
    const float timeMs = m_tempos.TimeMsAt(tick);
    return {.measure = static_cast<uint32_t>(beats / meter.numerator + meter.pos.measure),
            .beat = static_cast<uint32_t>(beats % meter.numerator + 1),
            .tick = static_cast<uint32_t>(ticks % beatLength),
            .absTick = tick,
            .timeMs = timeMs,
            .sampleIndex = TruncateToInt(timeMs * kGridStampsPerMs)};
}

}  // namespace NYLTYPES
