/*
 * Converts chart positions to absolute ticks and absolute ticks to milliseconds. MeterMap and
 * TempoMap each look up the entry that governs a position and count on from there. The sums are
 * done in double and brought back into range at the end, so extreme chart values saturate instead
 * of overflowing.
 */
#include "chart/timing/chart_maps.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace NYLTYPES {
namespace {

constexpr int64_t kQuartersPerWholeNote = 4;

std::vector<BeatInfo> UsableMeters(const NylData& chart) {
    std::vector<BeatInfo> meters;
    std::ranges::copy_if(chart.beatInfos, std::back_inserter(meters),
                         [](const BeatInfo& meter) { return meter.denominator > 0; });
    return meters;
}

}  // namespace

int32_t TruncateToInt(double value) {
    using Limits = std::numeric_limits<int32_t>;
    // NaN is handled first because clamp would pass it through, and converting it to an integer is
    // undefined.
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

int64_t TicksPerBeat(const BeatInfo& meter, uint32_t resolution) {
    // The 64-bit constant widens the product. With a resolution of 240, a beat in 6/8 is 240 * 4 /
    // 8 = 120 ticks.
    return meter.denominator > 0 ? resolution * kQuartersPerWholeNote / meter.denominator : 0;
}

int32_t CountTicksFrom(const BeatInfo& meter, uint32_t resolution, const EventPos& pos) {
    // Doubles are exact for every position that a chart may hold, and cannot wrap for the others.
    const double measures = static_cast<double>(pos.measure) - meter.pos.measure;
    // From a 4/4 meter at measure 2, beat 1, tick 0 to measure 3, beat 2 is 4 - 1 + 2 = 5 beats.
    const double beats = measures * meter.numerator - meter.pos.beat + pos.beat;
    const double beatLength = static_cast<double>(TicksPerBeat(meter, resolution));
    return TruncateToInt(beats * beatLength - meter.pos.tick + meter.pos.absTick + pos.tick);
}

// The search is built over the copied list, so `m_meters` must stay declared before `m_search`.
MeterMap::MeterMap(const NylData& chart)
    : m_meters(UsableMeters(chart)), m_resolution(chart.beatResolution), m_search(m_meters, &BeatInfo::pos) {}

int32_t MeterMap::TickAt(const EventPos& pos) const {
    return m_meters.empty() ? 0 : CountTicksFrom(m_meters[m_search.Find(pos)], m_resolution, pos);
}

TempoMap::TempoMap(const NylData& chart)
    : m_chart(chart), m_search(chart.bpmInfos, [](const BpmInfo& tempo) { return tempo.pos.absTick; }) {}

float TempoMap::TimeMsAt(int32_t tick) const {
    if (m_chart.bpmInfos.empty() || m_chart.beatResolution == 0)
        return 0.0f;
    const BpmInfo& tempo = m_chart.bpmInfos[m_search.Find(tick)];
    if (tempo.bpm == 0.0f)
        return 0.0f;

    // The subtraction is done in 64 bits so it cannot overflow. Its result is rounded to float,
    // which is exact up to 16,777,216 ticks.
    const double ticks = static_cast<float>(int64_t{tick} - tempo.pos.absTick);
    // At 120 BPM and a resolution of 240, 480 ticks are 2 * 500 = 1000 ms after the tempo entry.
    const double timeMs = ticks / m_chart.beatResolution * (kMsPerMinute / tempo.bpm) + tempo.pos.timeMs;
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(timeMs, -kLargest, kLargest));
}

float TempoMap::TimeMsAfter(const EventPos& pos, int32_t ticks) const {
    // Adding as double keeps a long length from overflowing the 32-bit tick.
    return TimeMsAt(TruncateToInt(static_cast<double>(pos.absTick) + ticks));
}

}  // namespace NYLTYPES
