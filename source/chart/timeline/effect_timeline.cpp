/*
 * Builds the chart's effect timeline: spans for the FX and auto tab lanes, the laser sweep, and
 * the tempo and meter changes. It also merges the holds of both FX lanes into one sequence in
 * which one effect sounds at a time. For that, CombineHolds turns each hold into a start and an
 * end marker, sorts them, and asks EffectBetween what is heard between neighbours. Notes and tempo
 * entries must already have their times when BuildEffectEventLists runs.
 */
#include "chart/data/effect_timeline.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>

#include "chart/data/nyl_data.h"
#include "chart/timeline/laser_sweep.h"
#include "chart/timing/chart_maps.h"

namespace NYLTYPES {
namespace {

using Timeline = std::vector<TimelineRecord>;
/// The holds of FX-L, then of FX-R.
using BothSides = std::array<Timeline, 2>;

/// The start or the end of an FX hold.
struct SampleMarker {
    uint32_t sample;
    int32_t effect;
    bool isStart;
    // 0 for FX-L and 1 for FX-R, the same index as in BothSides.
    size_t side;
};

TimelineRecord SpanOf(const ButtonInfo& note, const TempoMap& tempos) {
    return {.startSample = TimelineSampleOf(note.pos.timeMs),
            .endSample = TimelineSampleOf(tempos.TimeMsAfter(note.pos, note.length)),
            .effect = note.effect};
}

enum class Notes { All, Holds };

Timeline SpansOf(const TrackLane& track, const TempoMap& tempos, Notes which) {
    Timeline spans;
    for (const ButtonInfo& note : track.buttons) {
        // A note of length 0 has no duration to combine; it appears only in the lists made with
        // Notes::All.
        if (which == Notes::All || note.length != 0)
            spans.push_back(SpanOf(note, tempos));
    }
    return spans;
}

/// At one sample, ends come before starts and left before right.
void SortSampleMarkers(std::vector<SampleMarker>& markers) {
    // False sorts before true, which is what puts ends first.
    std::ranges::stable_sort(markers, {},
                             [](const SampleMarker& m) { return std::tuple(m.sample, m.isStart, m.side); });
}

std::vector<SampleMarker> MarkersOf(const BothSides& holds) {
    std::vector<SampleMarker> markers;
    for (size_t side = 0; side < holds.size(); ++side) {
        for (const TimelineRecord& hold : holds[side]) {
            markers.push_back({hold.startSample, hold.effect, true, side});
            markers.push_back({hold.endSample, hold.effect, false, side});
        }
    }
    SortSampleMarkers(markers);

    // Of two holds that end together, the one that began last ends first.
    for (size_t i = 1; i + 1 < markers.size(); ++i) {
        const size_t previousSide = markers[i - 1].side;
        SampleMarker& marker = markers[i];
        SampleMarker& next = markers[i + 1];
        // Sorting has put the left end first. With left 0 to 400 and right 100 to 400, the marker
        // before the two ends is the right start, so the right end is moved ahead of the left one.
        if (marker.sample == next.sample && !marker.isStart && !next.isStart && previousSide != marker.side &&
            previousSide == next.side)
            std::swap(marker, next);
    }
    return markers;
}

/// The effect that is heard from one marker to the next.
std::optional<int32_t> EffectBetween(const SampleMarker& from, const SampleMarker& to, const BothSides& holds) {
    // The hold that starts takes over, even if the other side is still sounding.
    if (from.isStart)
        return from.effect;
    // The other side's hold ends next, so it is still sounding and is heard again.
    if (!to.isStart && to.side != from.side)
        return to.effect;
    // The same side starts again next, which says nothing about the other side, so its holds are
    // searched for one that covers this sample. With left 0 to 400 and right 100 to 200 and 300 to
    // 350, this finds the left hold for 200 to 300.
    if (to.isStart && to.side == from.side) {
        for (const TimelineRecord& hold : holds[1 - from.side]) {
            if (hold.startSample <= from.sample && from.sample < hold.endSample)
                return hold.effect;
        }
    }
    return std::nullopt;
}

// Left 0 to 400 with effect 3 and right 100 to 200 with effect 5 give three pieces: 0 to 100 with
// 3, 100 to 200 with 5, and 200 to 400 with 3.
Timeline CombineHolds(const BothSides& holds) {
    const std::vector<SampleMarker> markers = MarkersOf(holds);
    Timeline combined;
    for (size_t i = 0; i + 1 < markers.size(); ++i) {
        const SampleMarker& from = markers[i];
        const SampleMarker& to = markers[i + 1];
        // Markers on the same sample would make an empty piece.
        if (from.sample == to.sample)
            continue;
        if (const auto effect = EffectBetween(from, to, holds))
            combined.push_back({.startSample = from.sample, .endSample = to.sample, .effect = *effect});
    }
    return combined;
}

}  // namespace

void BuildEffectEventLists(NylData& chart) {
    const TempoMap tempos(chart);
    const TrackLane& left = chart.tracks[kTrackFxL];
    const TrackLane& right = chart.tracks[kTrackFxR];

    EffectTimeline timeline{
        .fxLeftTimeline = SpansOf(left, tempos, Notes::All),
        .fxRightTimeline = SpansOf(right, tempos, Notes::All),
        .laserTimeline = BuildLaserSweep(chart),
        .fxCombinedTimeline = CombineHolds({SpansOf(left, tempos, Notes::Holds), SpansOf(right, tempos, Notes::Holds)}),
        .autoTabTimeline = SpansOf(chart.tracks[kTrackAutoTab], tempos, Notes::All),
    };
    for (const BpmInfo& tempo : chart.bpmInfos)
        timeline.tempoTimeline.push_back({tempo.pos.sampleIndex, tempo.bpm});
    for (const BeatInfo& meter : chart.beatInfos)
        timeline.meterTimeline.push_back({meter.pos.sampleIndex, meter.numerator, meter.denominator});
    // Replaces the whole timeline, so running this again does not add entries twice.
    chart.effectTimeline = std::move(timeline);
}

}  // namespace NYLTYPES
