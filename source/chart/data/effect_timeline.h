#pragma once

#include <cstdint>
#include <vector>

namespace NYLTYPES {

struct NylData;

/// A stretch of the song under one effect, in samples at 44.1 kHz.
struct TimelineRecord {
    uint32_t startSample = 0;
    uint32_t endSample = 0;
    int32_t startValue = 0;  ///< laser deflection, 0 to 127; 0 in the spans of notes
    int32_t endValue = 0;
    int32_t effect = 0;

    bool operator==(const TimelineRecord&) const = default;
};

struct TempoRecord {
    int32_t sample = 0;
    float bpm = 0.0f;
};

struct MeterRecord {
    int32_t sample = 0;
    int32_t numerator = 0;
    int32_t denominator = 0;
};

/// A chart as the track effector wants it. Empty until BuildEffectEventLists has run.
struct EffectTimeline {
    std::vector<TimelineRecord> fxLeftTimeline;      ///< one span per FX-L note
    std::vector<TimelineRecord> fxRightTimeline;     ///< one span per FX-R note
    std::vector<TimelineRecord> laserTimeline;       ///< follows the laser that is deflected further
    std::vector<TimelineRecord> fxCombinedTimeline;  ///< the FX hold that is heard where two overlap
    std::vector<TimelineRecord> autoTabTimeline;     ///< one span per "#TRACK AUTO TAB" row
    std::vector<TempoRecord> tempoTimeline;
    std::vector<MeterRecord> meterTimeline;
};

/// Rebuilds `chart.effectTimeline` from a chart that has been read.
void BuildEffectEventLists(NylData& chart);

}  // namespace NYLTYPES
