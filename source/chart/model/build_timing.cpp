/*
 * Fills the model's measure and beat lines, tempo segments, extra bar lines and hidden bar ranges
 * from a parsed chart. Lines come from walking the measures through the meter map and the clock,
 * while the other lists follow the chart's rows. Manual speed rows then split and rewrite the
 * tempo segments in place, and hidden ranges take their times from the stored measure lines.
 */
#include <cstddef>
#include <optional>

#include "chart/model/chart_clock.h"
#include "chart/model/fumen_data_from_nyl_file.h"

namespace Game {
namespace {

using NYLTYPES::SpControlType;

// Hours of music; only a broken chart gets here.
constexpr size_t kMostMeasureLines = 65536;
// The numerator comes from the chart, so the measure limit alone would not bound the number of
// beats.
constexpr size_t kMostBeatLines = 4 * kMostMeasureLines;

/// Sets the multiplier from `time` to the end of the chart, splitting the segment that it falls into.
void ApplyManualSpeed(std::vector<BpmInfo>& segments, float time, float multiplier) {
    std::optional<size_t> anchor;
    for (size_t i = 0; i < segments.size(); ++i) {
        // With segments at 0, 10 and 20 s, a multiplier of 2 from 12 s changes the segment at 20
        // and leaves the anchor at 10. The copy inserted at 12 keeps the tempo of 10, so 0 and 10
        // hold their old multiplier. A later row overrides an earlier one from its own time on.
        const bool startsHere = IsSameTime(segments[i].time, time);
        if (startsHere || segments[i].time > time)
            segments[i].speedMultiplier = multiplier;
        if (startsHere || segments[i].time < time)
            anchor = i;
    }
    // Without an anchor every segment starts later and already has the multiplier; a segment that
    // starts at this time needs no split.
    if (!anchor || IsSameTime(segments[*anchor].time, time))
        return;

    // A copy, because the insertion may move the vector's elements.
    BpmInfo rest = segments[*anchor];
    rest.time = time;
    rest.speedMultiplier = multiplier;
    segments.insert(segments.begin() + *anchor + 1, rest);
}

}  // namespace

void FumenDataFromNylFile::BuildMeasureLines(const Chart& chart, const ChartClock& clock) {
    const NYLTYPES::MeterMap meterMap(chart);
    const auto& meters = meterMap.Meters();
    if (meters.empty())
        return;
    const NYLTYPES::LastAtMostSearch<float> meterAtTime(meters, [](const auto& meter) { return meter.pos.timeMs; });
    const auto timeMsAt = [&](uint32_t measure, uint32_t beat) {
        return clock.TimeMsAt(meterMap.TickAt({.measure = measure, .beat = beat}));
    };

    std::optional<float> previousMs;
    for (uint32_t measure = 1; measure <= kMostMeasureLines; ++measure) {
        const float startMs = timeMsAt(measure, 1);
        // A measure that starts exactly at the end still gets its line. Starts must strictly
        // increase, so a clock that stands still or runs back ends the walk.
        if (startMs > chart.endPosition.timeMs || (previousMs && startMs <= *previousMs))
            return;
        previousMs = startMs;
        m_measureLines.push_back({ToSeconds(startMs), static_cast<int32_t>(measure - 1)});

        // A time before the first meter change uses the first meter. A numerator of 0 leaves the
        // measure without beat lines.
        const int32_t beats = meters[meterAtTime.Find(startMs).value_or(0)].numerator;
        for (int32_t beat = 1; beat <= beats && m_beatLines.size() < kMostBeatLines; ++beat)
            m_beatLines.push_back({ToSeconds(timeMsAt(measure, beat)), static_cast<int32_t>(m_beatLines.size())});
    }
}

void FumenDataFromNylFile::BuildBpmInfos(const Chart& chart) {
    for (const NYLTYPES::BpmInfo& tempo : chart.bpmInfos)
        m_bpmInfos.push_back({TimeOf(tempo.pos), tempo.bpm, tempo.stop});
    for (const NYLTYPES::SpControlInfo& row : chart.spControls) {
        if (row.controlType == SpControlType::ManualSpeed)
            ApplyManualSpeed(m_bpmInfos, TimeOf(row.pos), row.values[0].AsFloat());
    }
}

void FumenDataFromNylFile::BuildBarLines(const Chart& chart) {
    for (const NYLTYPES::SpControlInfo& row : chart.spControls) {
        if (row.controlType == SpControlType::Bar)
            m_barLines.push_back({.time = TimeOf(row.pos)});
    }
}

void FumenDataFromNylFile::BuildHiddenBarRanges(const Chart& chart) {
    const auto startOf = [&](uint32_t measure) {
        const bool hasLine = measure >= 1 && measure <= m_measureLines.size();
        return hasLine ? std::optional(m_measureLines[measure - 1].time) : std::nullopt;
    };
    for (const NYLTYPES::BarOffRange& range : chart.barOffRanges) {
        // With 10 measure lines, a range from 3 to 11 starts at element 2 and stays open, while
        // one from 11 to 12 is dropped.
        if (const auto start = startOf(range.start))
            m_hiddenBarRanges.push_back({*start, startOf(range.end).value_or(kOpenEnd)});
    }
}

}  // namespace Game
