/*
 * Joins stretches of several source charts, as a list of cues asks, into the text of one new
 * chart. Generate parses the sources, brings them to a common resolution, builds a tempo map for
 * each usable chart, places the cues in order and then writes the sections. The last entry of
 * `m_segments` is an open one: placing a cue fills it in and appends the next, so each cue starts
 * where the one before ended, and the writers take the final entry as the end position. Ver1
 * charts lie on a fixed 4/4 grid at 180, the others follow the tempo and meter of the sources.
 */
#include "generator/nyldj/chart_assembly.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "chart/reader/nyl_file.h"
#include "chart/timing/timing.h"
#include "gamedata/settings/cabinet_clock.h"
#include "generator/nyldj/chart_rows.h"
#include "host/zel/time.h"
#include "platform/math/numbers.h"
#include "platform/text/format.h"

namespace NylDj {
namespace {

using AutoDj::TrackGenerator::ChartCue;
using NYLTYPES::NylData;

constexpr uint32_t kQuarterNotesPerWhole = 4;
constexpr uint32_t kVer1Resolution = 48;
constexpr uint32_t kVer1Numerator = 4;
constexpr float kVer1Bpm = 180.0f;
constexpr uint32_t kWrittenFormatVersion = 12;
constexpr int kBpmUnit = 4;
constexpr int kYearsPerCentury = 100;
/// A tempo change closer than this before a cue's source position is not repeated at the cue's start.
constexpr float kPieceTolerance = 0.1f;
constexpr float kMillisecondsPerMinute = 60000.0f;
constexpr float kCoarsePerMillisecond = 1.0f / 60.0f;

int Int(uint32_t value) {
    return static_cast<int>(value);
}

/// The stretch that plays at a source beat; a beat before the chart's start is read in its first stretch.
const TempoSegment& StretchAt(const TempoMap& tempoMap, float beat) {
    // Searched from the back, so the last stretch wins when several share a beat. The map must not
    // be empty; TempoMapOf gives null for an empty one.
    const auto found =
        std::find_if(tempoMap.rbegin(), tempoMap.rend(), [&](const TempoSegment& t) { return t.beat <= beat; });
    return found == tempoMap.rend() ? tempoMap.front() : *found;
}

int32_t CoarseTime(float timeMs) {
    return static_cast<int32_t>(timeMs * kCoarsePerMillisecond);
}

// BuildTempoMap reads the front of both lists without a check, and a resolution of 0 would turn
// the common multiple in ParseSources into 0.
bool HasTiming(const NylData& chart) {
    return !chart.beatInfos.empty() && !chart.bpmInfos.empty() && chart.beatResolution != 0;
}

template <class Meter>
MeterMark ToMark(const Meter& meter) {
    return {meter.pos, static_cast<uint32_t>(meter.numerator), static_cast<uint32_t>(meter.denominator)};
}

}  // namespace

ChartAssembly::ChartAssembly(Dialect dialect, DateClock clock) : m_dialect(dialect), m_clock(std::move(clock)) {}

ChartAssembly::~ChartAssembly() {
    Clear();
}

// Leaves the seed, the options and `m_segments` alone: the first two must survive until the header
// is written, and Generate resets the segments itself.
void ChartAssembly::Clear() {
    m_sources.clear();
    m_text.clear();
    m_resolution = NylData::kDefaultResolution;
}

void ChartAssembly::SetSeedAndOptions(uint64_t seed, SourceOptions options) {
    m_seed = seed;
    m_options = std::move(options);
}

// The resolution is the length of a beat of denominator 4. At 48, a denominator of 8 gives 48 * 4
// / 8 = 24 ticks; a denominator of 0 falls back to the resolution itself.
uint32_t ChartAssembly::TicksPerBeat(uint32_t denominator) const {
    const uint32_t resolution = IsVer1() ? kVer1Resolution : m_resolution;
    return denominator == 0 ? resolution : resolution * kQuarterNotesPerWhole / denominator;
}

std::string ChartAssembly::GetSourceName(uint32_t sourceId) const {
    for (const auto& [name, source] : m_sources) {
        if (source.sourceId == sourceId)
            return name;
    }
    return {};
}

const SourceCharts* ChartAssembly::FindSource(uint32_t sourceId) const {
    for (const auto& entry : m_sources) {
        if (entry.second.sourceId == sourceId)
            return &entry.second;
    }
    return nullptr;
}

// Null for an unknown name, a part number past the end, or a chart that could not be timed, so
// callers must check. The chart belongs to `m_sources` and goes with Clear unless someone else
// shares it.
const NylData* ChartAssembly::ChartOf(const TrackSegment& segment) const {
    const auto source = m_sources.find(segment.sourceName);
    if (source == m_sources.end() || segment.partIndex >= source->second.charts.size())
        return nullptr;
    return source->second.charts[segment.partIndex].get();
}

MeterList ChartAssembly::MetersOf(const NylData& chart) const {
    MeterList meters;
    for (const NYLTYPES::BeatInfo& meter : chart.beatInfos)
        meters.push_back(ToMark(meter));
    return meters;
}

std::vector<const NylData*> ChartAssembly::ChartsInOrder() const {
    std::vector<const NylData*> charts;
    // Ids run from 0 without gaps, so the first id not found ends the list. Charts that could not
    // be timed stay in it as null, which keeps the index equal to ChartPlace.
    for (uint32_t id = 0; const SourceCharts* source = FindSource(id); ++id) {
        for (const auto& chart : source->charts)
            charts.push_back(chart.get());
    }
    return charts;
}

// Counts the charts of all sources with lower ids: if source 0 has two charts, part 1 of source 1
// is at place 3.
size_t ChartAssembly::ChartPlace(uint32_t sourceId, uint32_t partIndex) const {
    size_t place = 0;
    for (uint32_t id = 0; id < sourceId; ++id) {
        if (const SourceCharts* source = FindSource(id))
            place += source->charts.size();
    }
    return place + partIndex;
}

// Meters must be in rising order, as the last one at or before `p` is used. With 4/4 from
// 001,01,00 at 48 ticks, 003,02,10 is 4 * 2 - 1 + 2 = 9 beats, which makes 9 * 192 / 4 + 10 = 442.
// A position before the first meter gives 0.
int32_t ChartAssembly::PositionToTick(std::span<const MeterMark> meters, const EventPos& p) const {
    for (auto m = meters.rbegin(); m != meters.rend(); ++m) {
        if (m->pos <= p) {
            const uint32_t beats = m->numerator * (p.measure - m->pos.measure) - m->pos.beat + p.beat;
            return static_cast<int32_t>(static_cast<uint32_t>(m->pos.absTick) +
                                        beats * TicksPerBeat(1) / m->denominator - m->pos.tick + p.tick);
        }
    }
    return 0;
}

// Measures in the new track's own meters, the segment being filled included, so its meter must be
// set before the end after it is worked out.
int32_t ChartAssembly::SegmentPositionToTick(const EventPos& p) const {
    MeterList meters;
    for (const TrackSegment& segment : m_segments)
        meters.push_back(ToMark(segment));
    return PositionToTick(meters, p);
}

// The reverse of PositionToTick: tick 442 in 4/4 at 48 is 9 beats and 10 ticks, so 003,02,10.
// `fallback` is returned whole when no meter covers the tick, and otherwise supplies the fields
// not set here, such as the time.
EventPos ChartAssembly::TickToPosition(std::span<const MeterMark> meters, int32_t tick, EventPos fallback) const {
    const auto r =
        std::find_if(meters.rbegin(), meters.rend(), [&](const MeterMark& m) { return m.pos.absTick <= tick; });
    if (r == meters.rend() || r->numerator == 0)
        return fallback;
    const uint32_t tpb = TicksPerBeat(r->denominator);
    const uint32_t d = static_cast<uint32_t>(tick - r->pos.absTick);
    uint32_t tickPart = d % tpb;
    const uint32_t beats = (d - tickPart) / tpb;
    const uint32_t beatPart = beats % r->numerator;
    EventPos pos = fallback;
    pos.measure = r->pos.measure + (beats - beatPart) / r->numerator;
    pos.beat = r->pos.beat + beatPart;
    pos.tick = r->pos.tick + tickPart;
    pos.absTick = tick;
    // A meter that starts inside a measure can push beat and tick past their limits. From beat 3
    // of a 4/4 measure, 3 beats on give beat 6, which is carried over to beat 2 of the next
    // measure.
    if (r->pos.beat != 1 || r->pos.tick != 0) {
        pos.beat += pos.tick / tpb;
        pos.tick %= tpb;
        pos.measure += (pos.beat - 1) / r->numerator;
        pos.beat = (pos.beat - 1) % r->numerator + 1;
    }
    return pos;
}

// The round trip through ticks carries an overflowing beat or tick onwards: in 4/4, 001,05,00
// becomes 002,01,00.
EventPos ChartAssembly::Normalise(std::span<const MeterMark> meters, const EventPos& pos) const {
    return TickToPosition(meters, PositionToTick(meters, pos), pos);
}

// Works in two passes, because the common resolution is known only after every text is parsed.
void ChartAssembly::ParseSources(const ChartTexts& texts) {
    std::map<std::string, std::vector<std::shared_ptr<NylData>>> parsed;
    std::vector<uint32_t> resolutions;
    for (const auto& [name, list] : texts) {
        auto& charts = parsed[name];
        for (const std::string& text : list) {
            auto chart = std::make_shared<NylData>();
            if (!text.empty())
                CNylFile::Parse(*chart, text, CNylFile::kLegacyFallback);
            // A chart that cannot be timed keeps its place, so that the part numbers still match.
            if (text.empty() || !HasTiming(*chart))
                chart.reset();
            else
                resolutions.push_back(chart->beatResolution);
            charts.push_back(std::move(chart));
        }
    }

    m_resolution = kVer1Resolution;
    if (!IsVer1()) {
        m_resolution = 1;
        // The least common multiple lets every chart be converted without rounding its ticks: 48
        // and 64 give 192. Dividing before multiplying keeps the intermediate value small.
        for (const uint32_t r : resolutions)
            m_resolution = m_resolution / std::gcd(m_resolution, r) * r;
    }

    for (auto& [name, charts] : parsed) {
        SourceCharts entry;
        for (auto& chart : charts) {
            // Must come before BuildTempoMap, which counts ticks in the common resolution.
            if (chart && chart->beatResolution != m_resolution)
                NYLTYPES::ConvertResolution(*chart, m_resolution);
            // A missing chart gets an empty map, so that one part number indexes both lists.
            entry.tempoMaps.push_back(chart ? BuildTempoMap(*chart) : TempoMap{});
            entry.charts.push_back(std::move(chart));
        }
        // Taken before the insertion, so ids count from 0 in the order of the names.
        entry.sourceId = static_cast<uint32_t>(m_sources.size());
        entry.sourceNumber = entry.sourceId + 1;
        m_sources[name] = std::move(entry);
    }
}

// The chart must have passed HasTiming. Positions and tempos are gathered first; beats, ticks and
// times are filled in at the end, once the order is final.
TempoMap ChartAssembly::BuildTempoMap(const NylData& chart) const {
    TempoMap map;
    const auto& tempos = chart.bpmInfos;
    const auto& meters = chart.beatInfos;
    if (IsVer1()) {
        for (const NYLTYPES::BeatInfo& meter : meters) {
            map.push_back(
                {meter.pos, static_cast<uint32_t>(meter.numerator), static_cast<uint32_t>(meter.denominator)});
        }
        // Each tempo overwrites all stretches from its position on, so the latest one that applies
        // remains. Meters at measures 1 and 9 with tempo 150 at 1 and 180 at 5 give stretches at 1
        // with 150, and at 5 and 9 with 180.
        for (const NYLTYPES::BpmInfo& tempo : tempos) {
            for (TempoSegment& s : map) {
                if (s.pos >= tempo.pos) {
                    s.bpm = tempo.bpm;
                    s.stop = tempo.stop;
                }
            }
            if (std::ranges::any_of(map, [&](const TempoSegment& s) { return s.pos == tempo.pos; }))
                continue;
            // No stretch starts at this tempo, so a new one goes in before the next later stretch,
            // with the meter of the stretch it splits.
            const auto after = std::ranges::find_if(map, [&](const TempoSegment& s) { return s.pos > tempo.pos; });
            const TempoSegment& model = after == map.begin() ? map.front() : *(after - 1);
            map.insert(after, {tempo.pos, model.numerator, model.denominator, tempo.bpm, tempo.stop});
        }
        // Meters that start before the first tempo take it, so that no stretch has tempo 0.
        for (TempoSegment& s : map) {
            if (s.pos < tempos.front().pos)
                s.bpm = tempos.front().bpm;
        }
    } else {
        map.push_back({tempos.front().pos, static_cast<uint32_t>(meters.front().numerator),
                       static_cast<uint32_t>(meters.front().denominator), tempos.front().bpm, tempos.front().stop});
        size_t t = 1;
        size_t m = 1;
        while (t < tempos.size() || m < meters.size()) {
            // Starting from a copy carries over whichever of tempo and meter does not change here.
            TempoSegment s = map.back();
            // With equal positions both flags are true, and the two changes make one stretch
            // instead of two. At least one flag is true in every round, so the loop ends.
            const bool takeTempo = t < tempos.size() && (m >= meters.size() || tempos[t].pos <= meters[m].pos);
            const bool takeMeter = m < meters.size() && (t >= tempos.size() || meters[m].pos <= tempos[t].pos);
            if (takeTempo) {
                s.pos = tempos[t].pos;
                s.bpm = tempos[t].bpm;
                s.stop = tempos[t++].stop;
            }
            if (takeMeter) {
                s.pos = meters[m].pos;
                s.numerator = static_cast<uint32_t>(meters[m].numerator);
                s.denominator = static_cast<uint32_t>(meters[m++].denominator);
            }
            map.push_back(s);
        }
    }
    // Adds a stretch at the chart's end with unchanged tempo and meter, so that the end gets a
    // beat and a time too.
    if (map.back().pos < chart.endPosition) {
        TempoSegment end = map.back();
        end.pos = chart.endPosition;
        map.push_back(end);
    }
    FillStretchTimes(map);
    return map;
}

// Each stretch builds on the one before it, so the map must be complete and in order. The first
// one keeps its parsed tick and time.
void ChartAssembly::FillStretchTimes(TempoMap& map) const {
    map.front().beat = 0.0f;
    for (size_t i = 1; i < map.size(); ++i) {
        const TempoSegment& p = map[i - 1];
        TempoSegment& c = map[i];
        const uint32_t u = p.pos.beat == 1 ? 0 : p.pos.beat - 1 + (p.pos.tick != 0 ? 1 : 0);
        // Counts whole beats between two starts. In 4/4 from 001,01,00 to 005,03,00 that is 4 * 4
        // + 3 - 0 - 1 = 18, which at 48 ticks is tick 864 and at 180 is 6000 ms. The tick part of
        // the position enters `absTick` but not the beat or the time.
        const uint16_t w = static_cast<uint16_t>((c.pos.measure - p.pos.measure) * p.numerator + c.pos.beat - u - 1);
        c.pos.absTick = static_cast<int32_t>(w * TicksPerBeat(p.denominator) + c.pos.tick +
                                             static_cast<uint32_t>(p.pos.absTick) - p.pos.tick);
        c.beat = static_cast<float>(w) + p.beat;
        c.pos.timeMs = p.pos.timeMs + static_cast<float>(60000.0 / p.bpm * w);
        c.pos.sampleIndex = CoarseTime(c.pos.timeMs);
    }
}

// With a 4/4 stretch from 001,01,00 at beat 0 and 48 ticks, beat 9.5 becomes 003,02,24. With
// `wholeBeats` the half beat is dropped and the result is 003,02,00. A beat before the chart's
// start gives the start.
EventPos ChartAssembly::SourcePositionAt(const TempoMap& tempoMap, float b0, bool wholeBeats) const {
    const TempoSegment& m = StretchAt(tempoMap, b0);
    const float d = std::max(0.0f, b0 - m.beat);
    const uint32_t whole = static_cast<uint32_t>(d);
    const uint32_t tpb = TicksPerBeat(m.denominator);
    const uint32_t t = wholeBeats ? m.pos.tick : static_cast<uint32_t>((d - whole) * tpb) + m.pos.tick;
    const uint32_t n = m.pos.beat - 1 + whole + t / tpb;
    EventPos pos;
    pos.measure = m.pos.measure + n / m.numerator;
    pos.beat = n % m.numerator + 1;
    pos.tick = wholeBeats ? t : t % tpb;
    pos.absTick = m.pos.absTick + static_cast<int32_t>(tpb * whole);
    pos.timeMs = m.pos.timeMs + static_cast<float>(whole) * kMillisecondsPerMinute / m.bpm;
    pos.sampleIndex = CoarseTime(pos.timeMs);
    return pos;
}

// The segment at the back must have its meter already. Six beats from 005,01,00 in 4/4 lead to
// 006,03,00; a fraction of a tick is cut off.
void ChartAssembly::AppendOpenEnd(float beats) {
    const TrackSegment& s = m_segments.back();
    // The copy hands meter and tempo on, which is how a cue that sets neither keeps those of the
    // cue before it.
    TrackSegment n = s;
    n.trackBeat = s.trackBeat + beats;
    const uint32_t tpb = TicksPerBeat(s.denominator);
    const uint32_t t = s.pos.tick + static_cast<uint32_t>(beats * static_cast<float>(tpb));
    const uint32_t beat = s.pos.beat - 1 + t / tpb;
    n.pos.measure = s.pos.measure + beat / s.numerator;
    n.pos.beat = beat % s.numerator + 1;
    n.pos.tick = t % tpb;
    n.pos.absTick = SegmentPositionToTick(n.pos);
    m_segments.push_back(std::move(n));
}

// Null also stands for a chart without timing, and PlaceCue then treats the cue as blank. The
// pointer leads into `m_sources`.
const TempoMap* ChartAssembly::TempoMapOf(const ChartCue& cue) const {
    const auto source = m_sources.find(cue.sourceName);
    if (source == m_sources.end() || cue.partIndex >= source->second.tempoMaps.size())
        return nullptr;
    const TempoMap& map = source->second.tempoMaps[cue.partIndex];
    return map.empty() ? nullptr : &map;
}

TrackSegment ChartAssembly::StartSegment(const ChartCues& cues) const {
    TrackSegment start;
    start.pos = {.measure = 1, .beat = 1, .tick = 0};
    // Blank cues at the front have no tempo of their own, so the track starts with that of the
    // first cue whose source can be timed. A rate of 1.05 on 120 gives 126.
    const auto placed = std::ranges::find_if(cues, [this](const ChartCue& cue) { return TempoMapOf(cue) != nullptr; });
    if (placed != cues.end()) {
        const TempoSegment& stretch = StretchAt(*TempoMapOf(*placed), placed->sourcePosition);
        start.numerator = stretch.numerator;
        start.denominator = stretch.denominator;
        start.bpm = placed->rate * stretch.bpm;
    }
    return start;
}

void ChartAssembly::PlaceBlank(const ChartCue& cue, float next) {
    TrackSegment& s = m_segments.back();
    s.sourceName = cue.sourceName;
    s.partIndex = cue.partIndex;
    const auto source = m_sources.find(cue.sourceName);
    // Id 0 may also be a real source, but charts are looked up by name, so an unknown name still
    // finds nothing to copy.
    s.sourceId = source == m_sources.end() ? 0 : source->second.sourceId;
    // Nothing is copied from it; its own place stands in for the source's.
    s.sourcePos = s.pos;
    s.sourceBeat = cue.sourcePosition;
    s.first = cue.first != 0;
    s.cueType = ChartCueType::Cut;
    if (!IsVer1())
        return AppendOpenEnd(std::max(0.0f, next - cue.position));
    SetGridTiming(s);
    s.first = true;
    AppendGridEnd(next);
}

void ChartAssembly::SetGridTiming(TrackSegment& segment) {
    segment.numerator = kVer1Numerator;
    segment.denominator = kVer1Numerator;
    segment.bpm = kVer1Bpm;
    segment.stop = false;
}

// The measure comes from the cue position itself, not from the previous segment's length: position
// 32 gives 32 / 4 + 1 = 9. Any rest is cut off, so cues start at the top of a measure.
void ChartAssembly::AppendGridEnd(float next) {
    TrackSegment n = m_segments.back();
    n.trackBeat = next;
    n.pos.measure = static_cast<uint32_t>(next / kVer1Numerator + 1.0f);
    n.pos.absTick = SegmentPositionToTick(n.pos);
    m_segments.push_back(std::move(n));
}

void ChartAssembly::PlaceCue(const ChartCue& cue, float next, const TempoMap* tempoMap) {
    if (!tempoMap)
        return PlaceBlank(cue, next);
    if (IsVer1())
        return PlaceCueOnGrid(cue, next, *tempoMap);

    // Splits the cue wherever the source changes tempo or meter. From source beat 16 with length
    // 32 and stretches at 0 and 40, the pieces start at 16 and 40 and last 24 and 8 beats.
    const float length = next - cue.position;
    const float s0 = cue.sourcePosition;
    std::vector<TempoSegment> pieces;
    const TempoSegment* prev = nullptr;
    for (const TempoSegment& t : *tempoMap) {
        if (s0 <= t.beat && t.beat <= s0 + length) {
            // The stretch already running at the cue's start lies outside the range tested above,
            // so a copy of it is put first and moved to `s0`.
            if (pieces.empty() && prev && std::abs(prev->beat - s0) > kPieceTolerance && t.beat > s0) {
                pieces.push_back(*prev);
                pieces.back().beat = s0;
            }
            pieces.push_back(t);
        }
        if (t.beat <= s0)
            prev = &t;
    }
    // No change falls within the cue, so it runs in the stretch that covers its start, or in the
    // first one if it starts before the chart.
    if (pieces.empty())
        pieces.push_back(prev ? *prev : tempoMap->front());

    for (size_t k = 0; k < pieces.size(); ++k) {
        const TempoSegment& piece = pieces[k];
        // Fetched again for each piece, because AppendOpenEnd adds to the vector and can move its
        // elements.
        TrackSegment& s = m_segments.back();
        // The timeline starts in 4/4; only a main cue sets the meter and tempo.
        if (cue.type == ChartCueType::Main || s.bpm == 0.0f) {
            s.numerator = piece.numerator;
            s.denominator = piece.denominator;
            s.bpm = cue.rate * piece.bpm;
        }
        s.stop = piece.stop;
        s.sourceName = cue.sourceName;
        // Cannot fail, since the tempo map was found under the same name.
        s.sourceId = m_sources.at(cue.sourceName).sourceId;
        s.partIndex = cue.partIndex;
        const float b0 = k == 0 ? s0 : piece.beat;
        s.sourcePos = SourcePositionAt(*tempoMap, b0, false);
        s.sourceBeat = b0;
        s.first = k == 0 && cue.first != 0;
        s.cueType = static_cast<ChartCueType>(cue.type);
        // A piece ends where the next one starts, and the last one at the cue's end, so the pieces
        // add up to `length`.
        const float b1 = k + 1 == pieces.size() ? s0 + length : pieces[k + 1].beat;
        AppendOpenEnd(b1 - b0);
    }
}

// The source's tempo and meter do not reach the track here; they only serve to find the source
// position. `first` is set for every cue, which makes WriteBeatInfo write a row for each.
void ChartAssembly::PlaceCueOnGrid(const ChartCue& cue, float next, const TempoMap& tempoMap) {
    TrackSegment& s = m_segments.back();
    SetGridTiming(s);
    s.sourceName = cue.sourceName;
    s.sourceId = m_sources.at(cue.sourceName).sourceId;
    s.partIndex = cue.partIndex;
    s.sourcePos = SourcePositionAt(tempoMap, cue.sourcePosition, true);
    s.sourceBeat = cue.sourcePosition;
    s.first = true;
    s.cueType = static_cast<ChartCueType>(cue.type);
    AppendGridEnd(next);
}

void ChartAssembly::Generate(const ChartTexts& charts, const ChartCues& cues, const ChartSections& sections,
                             bool debug) {
    m_debug = debug;
    Clear();
    ParseSources(charts);

    // Clear leaves the segments of an earlier run in place. At least one segment must exist from
    // here on, because placing a cue and writing the end both read the last one.
    m_segments.clear();
    m_segments.push_back(StartSegment(cues));

    for (size_t i = 0; i < cues.size(); ++i) {
        // The last cue has no successor and gets length 0, so its position becomes the end of the
        // track.
        const float next = i + 1 < cues.size() ? cues[i + 1].position : cues[i].position;
        ChartCue cue = cues[i];
        // A cut or the end goes on with the time line of the last source chart that played.
        for (size_t j = i; cue.sourceName.empty() && j-- > 0;) {
            if (cues[j].sourceName.empty())
                continue;
            cue.sourceName = cues[j].sourceName;
            cue.partIndex = cues[j].partIndex;
            cue.sourcePosition = cue.position + cues[j].sourcePosition - cues[j].position;
        }
        PlaceCue(cue, next, TempoMapOf(cue));
    }
    m_text = WriteText(sections);
}

// Supplies the line break in both cases, so the rows that use it must not add one.
std::string ChartAssembly::SegmentComment(const TrackSegment& s) const {
    if (!m_debug)
        return "\n";
    return FormatString("\t\t// %8.1f %20s-%d %8.1f\n", s.trackBeat, GetSourceName(s.sourceId).c_str(),
                        Int(s.partIndex), s.sourceBeat);
}

void ChartAssembly::WriteHeader(std::string& text) const {
    text += "// ==================================\n// QUILLMARROW OUTPUT TEXT FILE\n";
    for (const auto& [name, source] : m_sources) {
        if (name.starts_with('~'))
            continue;
        AppendFormat(text, "// %20s", name.c_str());
        if (const auto option = m_options.find(name); option != m_options.end())
            AppendFormat(text, " %d", static_cast<int>(option->second.second));
        text += '\n';
    }
    // A seed of 0 leaves the line out. Only the low 32 bits are written, so the number is the same
    // whatever the width of `long`.
    if (m_seed != 0)
        AppendFormat(text, "// AP Random Seed = %lu\n", static_cast<unsigned long>(static_cast<uint32_t>(m_seed)));
    // The clock is read only for debug output, so the date does not make two normal texts from the
    // same input differ.
    if (m_debug) {
        const ZelDate date = zel_time_to_date(m_clock());
        AppendFormat(text, "// %02d' %2d/%2d %2d:%02d:%02d\n", date.year % kYearsPerCentury, date.month + 1, date.day,
                     date.hour, date.minute, date.second);
    }
    AppendFormat(text, "//====================================\n\n#FORMAT VERSION\n%d\n#END\n\n",
                 Int(kWrittenFormatVersion));
    if (!IsVer1())
        AppendFormat(text, "#BEAT RESOLUTION\n%u\n#END\n\n", m_resolution);
}

void ChartAssembly::WriteBeatInfo(std::string& text) const {
    OpenSection(text, "BEAT INFO");
    const TrackSegment* last = nullptr;
    // Stops before the last segment, which only marks the end. In Ver1 an unchanged meter is still
    // written again when a new cue or source starts.
    for (size_t i = 0; i + 1 < m_segments.size(); ++i) {
        const TrackSegment& s = m_segments[i];
        if (last && s.numerator == last->numerator && s.denominator == last->denominator &&
            (!IsVer1() || (s.sourceId == last->sourceId && s.partIndex == last->partIndex && !s.first)))
            continue;
        AppendFormat(text, "%03d,%02d,%02d\t%d\t%d", Int(s.pos.measure), Int(s.pos.beat), Int(s.pos.tick),
                     Int(s.numerator), Int(s.denominator));
        text += SegmentComment(s);
        last = &s;
    }
    CloseSection(text);
}

void ChartAssembly::WriteBpmInfo(std::string& text) const {
    OpenSection(text, "BPM INFO");
    if (IsVer1()) {
        AppendFormat(text, "001,01,00\t%.4f\t%d\n", kVer1Bpm, kBpmUnit);
        return CloseSection(text);
    }
    const TrackSegment* last = nullptr;
    for (size_t i = 0; i + 1 < m_segments.size(); ++i) {
        const TrackSegment& s = m_segments[i];
        // A new cue or source gets a row even at the same tempo. The tolerant comparison keeps
        // tiny rounding differences, as from multiplying by the rate, from adding rows.
        if (last && s.sourceId == last->sourceId && s.partIndex == last->partIndex && !s.first &&
            FloatNearlyEqual(s.bpm, last->bpm) && s.stop == last->stop)
            continue;
        // A stop is marked by a minus sign directly after the unit.
        AppendFormat(text, s.stop ? "%03d,%02d,%02d\t%.6f\t%d-\t" : "%03d,%02d,%02d\t%.6f\t%d\t\t", Int(s.pos.measure),
                     Int(s.pos.beat), Int(s.pos.tick), s.bpm, kBpmUnit);
        text += SegmentComment(s);
        last = &s;
    }
    CloseSection(text);
}

std::string ChartAssembly::WriteText(const ChartSections& sections) const {
    std::string text;
    WriteHeader(text);
    WriteBeatInfo(text);
    WriteBpmInfo(text);
    WriteTiltModes(*this, text);
    const std::string notBuilt = "//" + NoteText(Note::NotBuilt) + "\n";
    OpenSection(text, "LYRIC INFO");
    text += notBuilt;
    CloseSection(text);
    // The open segment left by the last cue holds the end of the track.
    const EventPos& end = m_segments.back().pos;
    OpenSection(text, "END POSITION");
    AppendFormat(text, "%3d,%1d,%02d\n", Int(end.measure), Int(end.beat), Int(end.tick));
    CloseSection(text);
    WriteEffectSections(*this, text);
    OpenSection(text, "REVERB EFFECT PARAM");
    text += notBuilt;
    CloseSection(text);
    WriteTrackInfo(*this, text);
    WriteSpControls(*this, sections, text);
    return text;
}

// Gives null for a version it does not know, so the caller must check. The clock is handed over as
// a function, so the time is read when a text is written, not when the object is made.
std::shared_ptr<INylDj> CreateNylDj(uint32_t version) {
    const DateClock cabinetClock = [] { return static_cast<int64_t>(gamedata::GetCabinetTime()); };
    switch (static_cast<NylDjVersion>(version)) {
        case NylDjVersion::Ver1: return std::make_shared<NylDjVer1>(cabinetClock);
        case NylDjVersion::Ver1_1: return std::make_shared<NylDjVer1_1>(cabinetClock);
    }
    return nullptr;
}

}  // namespace NylDj
