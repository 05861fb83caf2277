#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chart/data/nyl_data.h"
#include "generator/nyldj/nyl_dj.h"

// The shared work of both chart generators: the timeline of the new chart and every section writer.
// Version 1 lays the chart on a fixed 4/4 grid at 180 BPM with 48 ticks a beat; version 1.1 follows
// the sources' own meters and tempos at their common resolution.
namespace NylDj {

using AutoDj::TrackGenerator::ChartCueType;
using NYLTYPES::EventPos;

/// One stretch of constant meter and tempo of a source chart.
struct TempoSegment {
    EventPos pos;
    uint32_t numerator = 4;
    uint32_t denominator = 4;
    float bpm = 0.0f;
    bool stop = false;
    float beat = 0.0f;  ///< whole beats from the chart's start
};
using TempoMap = std::vector<TempoSegment>;

/// One stretch of the new chart, tied to one source chart. The last one is the open end.
struct TrackSegment {
    EventPos pos;
    uint32_t numerator = 4;
    uint32_t denominator = 4;
    float bpm = 0.0f;
    bool stop = false;
    float trackBeat = 0.0f;
    std::string sourceName;
    uint32_t sourceId = 0;
    uint32_t partIndex = 0;
    EventPos sourcePos;
    float sourceBeat = 0.0f;
    bool first = false;
    ChartCueType cueType = ChartCueType::Main;
};

/// The parsed charts of one source. A part whose text was empty, or that has no meter, no tempo or no
/// resolution, keeps its index with a null chart and no tempo map: cues that name it copy nothing.
struct SourceCharts {
    std::vector<std::shared_ptr<NYLTYPES::NylData>> charts;
    std::vector<TempoMap> tempoMaps;
    uint32_t sourceId = 0;
    uint32_t sourceNumber = 0;
};

struct LaserRow {
    NYLTYPES::LaserPoint point;
    std::string comment;
};

struct ButtonRow {
    NYLTYPES::ButtonInfo button;
    std::string comment;
};

/// A meter that starts at `pos`: the common view of a chart's meter rows and the new chart's segments.
struct MeterMark {
    EventPos pos;
    uint32_t numerator = 4;
    uint32_t denominator = 4;
};
using MeterList = std::vector<MeterMark>;

enum class Dialect { Ver1, Ver1_1 };

/// Seconds since 1970 in the cabinet's local time, for the creation date of the text.
using DateClock = std::function<int64_t()>;

class ChartAssembly : public INylDj {
public:
    ChartAssembly(Dialect dialect, DateClock clock);
    ~ChartAssembly() override;

    void Clear() override;
    void Generate(const ChartTexts& charts, const ChartCues& cues, const ChartSections& sections, bool debug) override;
    void SetSeedAndOptions(uint64_t seed, SourceOptions options) override;
    std::string GetCreateParams() const override { return {}; }
    std::string GetText() const override { return m_text; }

    // What the section writers share.
    bool IsVer1() const { return m_dialect == Dialect::Ver1; }
    bool IsDebug() const { return m_debug; }
    uint32_t Resolution() const { return m_resolution; }
    /// Ticks of one beat under a meter of denominator d.
    uint32_t TicksPerBeat(uint32_t denominator) const;
    const std::vector<TrackSegment>& Segments() const { return m_segments; }
    const std::map<std::string, SourceCharts>& Sources() const { return m_sources; }
    std::string GetSourceName(uint32_t sourceId) const;
    const SourceCharts* FindSource(uint32_t sourceId) const;
    /// The source chart that plays in a segment; null when it has none.
    const NYLTYPES::NylData* ChartOf(const TrackSegment& segment) const;
    /// A chart's meter rows, as the position conversions read them.
    MeterList MetersOf(const NYLTYPES::NylData& chart) const;
    /// Every chart in the order of the effect lists: sources by id, charts by index (null ones too).
    std::vector<const NYLTYPES::NylData*> ChartsInOrder() const;
    /// The place of a chart in that order.
    size_t ChartPlace(uint32_t sourceId, uint32_t partIndex) const;

    int32_t SegmentPositionToTick(const EventPos& pos) const;
    int32_t PositionToTick(std::span<const MeterMark> meters, const EventPos& pos) const;
    /// The position unchanged when no meter starts at or before the tick.
    EventPos TickToPosition(std::span<const MeterMark> meters, int32_t tick, EventPos fallback = {}) const;
    EventPos Normalise(std::span<const MeterMark> meters, const EventPos& pos) const;

private:
    void ParseSources(const ChartTexts& texts);
    TempoMap BuildTempoMap(const NYLTYPES::NylData& chart) const;
    void FillStretchTimes(TempoMap& map) const;
    /// The tempo map of the chart that a cue names; null when the source, its part or its timing is missing.
    const TempoMap* TempoMapOf(const AutoDj::TrackGenerator::ChartCue& cue) const;
    /// The track starts in the meter and tempo of the first cue that places a chart, so that a cue before it whose
    /// chart is missing rests in time with the music.
    TrackSegment StartSegment(const ChartCues& cues) const;
    void PlaceCue(const AutoDj::TrackGenerator::ChartCue& cue, float next, const TempoMap* tempoMap);
    void PlaceCueOnGrid(const AutoDj::TrackGenerator::ChartCue& cue, float next, const TempoMap& tempoMap);
    void PlaceBlank(const AutoDj::TrackGenerator::ChartCue& cue, float next);
    void AppendOpenEnd(float beats);
    /// The fixed grid's open end: the measure in which the track beat falls.
    void AppendGridEnd(float next);
    /// The fixed grid's meter and tempo.
    static void SetGridTiming(TrackSegment& segment);
    EventPos SourcePositionAt(const TempoMap& tempoMap, float beat, bool wholeBeats) const;

    std::string WriteText(const ChartSections& sections) const;
    void WriteHeader(std::string& text) const;
    void WriteBeatInfo(std::string& text) const;
    void WriteBpmInfo(std::string& text) const;
    std::string SegmentComment(const TrackSegment& segment) const;

    Dialect m_dialect;
    DateClock m_clock;
    bool m_debug = false;
    uint64_t m_seed = 0;
    uint32_t m_resolution = NYLTYPES::NylData::kDefaultResolution;
    std::map<std::string, SourceCharts> m_sources;
    std::vector<TrackSegment> m_segments;
    SourceOptions m_options;
    std::string m_text;
};

/// How many effect slots and how many tab-effect rows the effect sections give each chart, in chart order.
std::vector<size_t> CountFxSlots(const ChartAssembly& assembly);
std::vector<size_t> CountTabEffects(const ChartAssembly& assembly);

/// Lays the chart on a fixed 4/4 grid at 180 BPM with 48 ticks a beat.
class NylDjVer1 final : public ChartAssembly {
public:
    explicit NylDjVer1(DateClock clock) : ChartAssembly(Dialect::Ver1, std::move(clock)) {}
};

/// Follows the sources' own meters and tempos at their common resolution.
class NylDjVer1_1 final : public ChartAssembly {
public:
    explicit NylDjVer1_1(DateClock clock) : ChartAssembly(Dialect::Ver1_1, std::move(clock)) {}
};

// The section writers, each in its own file.
void WriteTiltModes(const ChartAssembly& assembly, std::string& text);
void WriteEffectSections(const ChartAssembly& assembly, std::string& text);
void WriteTrackInfo(const ChartAssembly& assembly, std::string& text);
void WriteSpControls(const ChartAssembly& assembly, const ChartSections& sections, std::string& text);

}  // namespace NylDj
