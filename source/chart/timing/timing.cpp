/*
 * Turns measure, beat and tick positions into absolute ticks, times and sample indices, and
 * rescales charts to another resolution. Both passes build a Placer, which first places the time
 * signatures and tempos and then serves the other entries it is handed from the maps made of them.
 * RunTimePass also writes sample indices and checks ranges. ConvertResolution scales the
 * signatures and tempos, switches the chart's resolution and only then builds its Placer, which
 * leaves sample indices alone.
 */
#include "chart/timing/timing.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "chart/timing/chart_maps.h"
#include "platform/diagnostics/debug_dump.h"

namespace NYLTYPES {
namespace {

// 44,100 samples a second over 1000 ms, so 1.5 ms gives 66.15 and truncates to sample 66.
constexpr float kSamplesPerMs = 44.1f;
/// The ratio of two resolutions is cut to thousandths. Generated charts depend on the ticks this gives.
constexpr int64_t kRatioScale = 1000;

/// The position of an entry that has none: a missing end, a post effect that starts by the clock.
bool IsUnset(const EventPos& pos) {
    return pos == EventPos{};
}

/// Places positions by a chart's time signatures and tempos, which it places first.
class Placer {
public:
    enum class Samples { Update, Keep };

    Placer(NylData& chart, Samples samples)
        : m_samples(samples), m_meters(CountMeterTicks(chart)), m_tempos(CountTempoTicks(chart, m_meters)) {
        // Times wait for the body because TimeMsAt needs the finished tempo map. m_allInRange is
        // already true by now, so signatures and tempos count towards its result as well.
        for (BpmInfo& tempo : chart.bpmInfos)
            SetTime(tempo.pos);
        for (BeatInfo& meter : chart.beatInfos)
            SetTime(meter.pos);
    }

    void Place(EventPos& pos) {
        pos.absTick = m_meters.TickAt(pos);
        SetTime(pos);
    }

    template <typename List>
    void PlaceAll(List& entries) {
        for (auto& entry : entries)
            Place(entry.pos);
    }

    void PlacePostEffects(std::vector<PostEffectInfo>& effects) {
        for (PostEffectInfo& effect : effects) {
            if (!effect.startMs)
                Place(effect.pos);
        }
    }

    bool AllInRange() const { return m_allInRange; }

private:
    // Returns the chart so that the member initializer fills in the ticks before MeterMap is built
    // from it.
    static const NylData& CountMeterTicks(NylData& chart) {
        // The first signature is counted from an assumed 4/4 at measure 1, beat 1, and each later
        // one from its predecessor, whose tick was set one step earlier.
        BeatInfo previous{.pos = {.measure = 1, .beat = 1}, .numerator = 4, .denominator = 4};
        for (BeatInfo& meter : chart.beatInfos) {
            meter.pos.absTick = CountTicksFrom(previous, chart.beatResolution, meter.pos);
            previous = meter;
        }
        return chart;
    }

    static const NylData& CountTempoTicks(NylData& chart, const MeterMap& meters) {
        for (BpmInfo& tempo : chart.bpmInfos)
            tempo.pos.absTick = meters.TickAt(tempo.pos);
        return chart;
    }

    // Needs absTick to be set already. One entry out of range turns the result false for the rest
    // of this Placer's life, but later entries are still filled in.
    void SetTime(EventPos& pos) {
        pos.timeMs = m_tempos.TimeMsAt(pos.absTick);
        if (m_samples == Samples::Update)
            pos.sampleIndex = SampleIndexOf(pos.timeMs);
        m_allInRange = m_allInRange && IsPlacedInRange(pos);
    }

    Samples m_samples;
    // Must stay declared before m_tempos, whose initializer uses it: members are built in the
    // order of declaration.
    MeterMap m_meters;
    TempoMap m_tempos;
    bool m_allInRange = true;
};

bool EveryBeatHasLength(const NylData& chart) {
    return std::ranges::all_of(chart.beatInfos,
                               [&](const BeatInfo& meter) { return TicksPerBeat(meter, chart.beatResolution) > 0; });
}

bool EveryHoldEndsInRange(const TrackLane& track) {
    // Placing a note checks only its start, so a hold's end is checked here. The sum is made in 64
    // bits, so that a large length cannot wrap back into range.
    return std::ranges::all_of(
        track.buttons, [](const ButtonInfo& note) { return IsTickInRange(int64_t{note.pos.absTick} + note.length); });
}

/// Multiplies numbers of ticks by the ratio of two resolutions.
class TickScaler {
public:
    // The old resolution is a divisor and must not be 0. The division is between integers: 480 to
    // 48 gives 100 thousandths, so 240 ticks become 24, while 144 to 48 gives 333, so 144 ticks
    // become 47.
    TickScaler(uint32_t from, uint32_t to) : m_ratio(static_cast<double>(to * kRatioScale / from)) {}

    template <typename Integer>
    void Scale(Integer& ticks) const {
        ticks = static_cast<Integer>(TruncateToInt(ticks * m_ratio / kRatioScale));
    }

    template <typename List>
    void ScalePositions(List& entries) const {
        for (auto& entry : entries)
            Scale(entry.pos.tick);
    }

private:
    double m_ratio;
};

template <typename Note>
void ConvertNote(Note& note, const TickScaler& scaler, Placer& placer) {
    // Notes and laser points are scaled here rather than by ScalePositions, just before Place
    // counts them in the new resolution. Scaling them in both places would apply the ratio twice.
    scaler.Scale(note.pos.tick);
    scaler.Scale(note.tickStep);
    placer.Place(note.pos);
    if (!note.judgeTicks)
        return;

    // A copy of the chart shares the list, and keeps its own resolution.
    note.judgeTicks = std::make_shared<PositionList>(*note.judgeTicks);
    for (EventPos& point : *note.judgeTicks) {
        scaler.Scale(point.tick);
        placer.Place(point);
    }
}

}  // namespace

int32_t GetAbsoluteTick(const NylData& chart, uint32_t measure, uint32_t beat, uint32_t tick) {
    return MeterMap(chart).TickAt({.measure = measure, .beat = beat, .tick = tick});
}

float GetTimeMsFromTick(const NylData& chart, int32_t tick) {
    return TempoMap(chart).TimeMsAt(tick);
}

int32_t SampleIndexOf(float timeMs) {
    return TruncateToInt(timeMs * kSamplesPerMs);
}

bool RunTimePass(NylData& chart, const char* progressTag) {
    const auto noteProgress = [&](const char* list, size_t count) {
        if (progressTag)
            DebugDumpSetContext("%s::%s%zu", progressTag, list, count);
    };

    // The constructor already places signatures and tempos, which is why their progress is noted
    // at once.
    Placer placer(chart, Placer::Samples::Update);
    noteProgress("bi", chart.beatInfos.size());
    noteProgress("bpm", chart.bpmInfos.size());
    placer.PlaceAll(chart.tiltModes);
    noteProgress("tilt", chart.tiltModes.size());
    placer.PlaceAll(chart.spControls);
    placer.PlacePostEffects(chart.postEffects);
    noteProgress("spc", chart.spControls.size());
    placer.PlaceAll(chart.lyrics);
    noteProgress("lyr", chart.lyrics.size());

    EventPos& end = chart.endPosition;
    // An unset end is skipped and so stays recognisable to IsUnset.
    if (!IsUnset(end))
        placer.Place(end);
    if (progressTag)
        DebugDumpSetContext("%s::ei%d %d %d", progressTag, end.absTick, TruncateToInt(end.timeMs), end.sampleIndex);

    for (TrackLane& track : chart.tracks) {
        placer.PlaceAll(track.lasers);
        placer.PlaceAll(track.buttons);
    }
    return placer.AllInRange() && EveryBeatHasLength(chart) && std::ranges::all_of(chart.tracks, EveryHoldEndsInRange);
}

bool ConvertResolution(NylData& chart, uint32_t resolution) {
    // Tested before anything is changed, and before the scaler divides by the old resolution.
    if (chart.beatResolution == 0 || resolution == 0)
        return false;

    const TickScaler scaler(chart.beatResolution, resolution);
    scaler.ScalePositions(chart.beatInfos);
    scaler.ScalePositions(chart.bpmInfos);
    scaler.ScalePositions(chart.tiltModes);
    scaler.ScalePositions(chart.spControls);
    // Covers the effects that start by the clock too, although PlacePostEffects skips them later.
    scaler.ScalePositions(chart.postEffects);
    for (SpControlInfo& control : chart.spControls)
        scaler.Scale(control.duration);
    for (PostEffectInfo& effect : chart.postEffects) {
        if (effect.lengthTicks)
            scaler.Scale(*effect.lengthTicks);
    }
    // Changes after the scaler has taken the old value and before the Placer is built, since the
    // Placer counts ticks with the chart's current resolution.
    chart.beatResolution = resolution;

    Placer placer(chart, Placer::Samples::Keep);
    placer.PlaceAll(chart.tiltModes);
    placer.PlaceAll(chart.spControls);
    placer.PlacePostEffects(chart.postEffects);
    for (TrackLane& track : chart.tracks) {
        for (LaserPoint& point : track.lasers)
            ConvertNote(point, scaler, placer);
        for (ButtonInfo& note : track.buttons) {
            scaler.Scale(note.length);
            ConvertNote(note, scaler, placer);
        }
    }
    return true;
}

}  // namespace NYLTYPES
