// "#SPCONTROLER" of a generated chart: the camera and tilt curves of the source charts joined along
// the timeline, their bar markers, and the monitor layout that follows which sources are heard.
#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "generator/nyldj/chart_assembly.h"
#include "generator/nyldj/chart_rows.h"
#include "platform/math/numbers.h"
#include "platform/text/format.h"

namespace NylDj {
namespace {

using AutoDj::TrackGenerator::ChartSectionState;
using NYLTYPES::NylData;
using NYLTYPES::SpControlInfo;
using NYLTYPES::SpControlType;
using NYLTYPES::SpValue;
using SpRows = std::vector<SpControlInfo>;

constexpr float kDefaultCameraRadius = 60.12f;
constexpr float kDefaultCameraRotX = 0.7204719f;
// This third value marks a tilt row as a reset, and CopyGroup looks for it so that it does not add
// a second reset after the first.
constexpr float kTiltResetThird = 3.0f;
constexpr float kCopiedTiltFourth = 2.0f;
constexpr int32_t kRampOption = 2;
constexpr uint32_t kDefaultRampMeasures = 2;
// Outside Ver1, a segment group shorter than this gets no default curve, so the hold after the two
// ramp measures is at least two measures long.
constexpr uint32_t kDefaultMinimumMeasures = 4;
// A last row that starts at most this many measures before a join is stretched to the join; an
// older one gets a separate joining row.
constexpr uint32_t kJoinMeasures = 2;
// Ver1 counts a measure as 192 ticks whatever its meter; the other path works out ticks from the
// meter list.
constexpr int32_t kVer1TicksPerMeasure = 192;
constexpr std::array kCurveTypes = {SpControlType::CameraRadius, SpControlType::CameraRotX, SpControlType::Tilt};
constexpr std::array<std::pair<SpControlType, float>, 2> kDefaults = {{
    {SpControlType::CameraRadius, kDefaultCameraRadius},
    {SpControlType::CameraRotX, kDefaultCameraRotX},
}};

// Indexed by the numeric value of Apc, so the order of the names must stay in step with that enum.
constexpr std::array<std::string_view, 33> kApcLayoutNames = {
    "APC_NON",
    "APC_SOLO",
    "APC_LEFT",
    "APC_RIGHT",
    "APC_OUT_RIGHT",
    "APC_OUT_LEFT",
    "APC_TOP_SOLO",
    "APC_TOP_DISIDE",
    "APC_TOP_RIGHT",
    "APC_TOP_LEFT",
    "APC_SOLO_RIGHT",
    "APC_SOLO_LEFT",
    "APC_RIGHT_SOLO",
    "APC_LEFT_SOLO",
    "APC_RIGHT_OUT",
    "APC_LEFT_OUT",
    "APC_RIGHT_OUT_SOLO",
    "APC_LEFT_OUT_SOLO",
    "APC_SOLO_UP_OUT",
    "APC_SOLO_RIGHT_OUT",
    "APC_SOLO_LEFT_OUT",
    "APC_LEFT_NORMAL_BIG",
    "APC_LEFT_BIG",
    "APC_LEFT_BIG_NORMAL",
    "APC_LEFT_NORMAL_SMALL",
    "APC_LEFT_SMALL",
    "APC_LEFT_SMALL_NORMAL",
    "APC_RIGHT_NORMAL_BIG",
    "APC_RIGHT_BIG",
    "APC_RIGHT_BIG_NORMAL",
    "APC_RIGHT_NORMAL_SMALL",
    "APC_RIGHT_SMALL",
    "APC_RIGHT_SMALL_NORMAL",
};

// The values are indexes into kApcLayoutNames; the gaps belong to names that ChooseMove does not
// pick.
enum class Apc {
    Non = 0,
    OutRight = 4,
    OutLeft = 5,
    TopSolo = 6,
    TopDecide = 7,
    SoloRight = 10,
    SoloLeft = 11,
    RightSolo = 12,
    LeftSolo = 13,
    RightOut = 14,
    LeftOut = 15,
    SoloUpOut = 18,
    LeftNormalBig = 21,
    LeftBigNormal = 23,
    LeftNormalSmall = 24,
    LeftSmallNormal = 26,
    RightNormalBig = 27,
    RightBigNormal = 29,
    RightNormalSmall = 30,
    RightSmallNormal = 32,
};

// Left and Right must stay 1 and 2, because WriteMonitors computes the first side as a number and
// WriteApcRows casts it to this type.
enum class Layout : int32_t { Off = 0, Left = 1, Right = 2, Solo = 3 };

// Thresholds for levels made of a state weight plus a tenth of the previous level. That tenth is
// at most 4, so a main source lies in 40 to 44, a fill in 30 to 34, a secondary in 20 to 24 and a
// silent one in 10 to 14, below kLevelShown.
constexpr int32_t kLevelBig = 40;
constexpr int32_t kLevelNormal = 30;
constexpr int32_t kLevelShown = 20;
constexpr int32_t kLevelDecay = 10;

// The weights are ten apart and the carried tenth is smaller than that, so history can order
// sources of equal state but cannot lift one above a stronger state.
int32_t StateWeight(int32_t state) {
    switch (static_cast<ChartSectionState>(state)) {
        case ChartSectionState::Main: return 40;
        case ChartSectionState::Secondary: return 20;
        case ChartSectionState::Fill: return 30;
        case ChartSectionState::Silent: return 10;
    }
    return 0;
}

const char* StateName(int32_t state) {
    switch (static_cast<ChartSectionState>(state)) {
        case ChartSectionState::Main: return "MainStart";
        case ChartSectionState::Secondary: return "SubStart";
        case ChartSectionState::Fill: return "FillInS.";
        case ChartSectionState::Silent: return "Stop";
    }
    return "?";
}

/// A source that no section names, such as the common fill charts, stays silent and gets no monitor.
struct MonitorState {
    // The prev fields hold what the last WriteApcRows call settled on; comparing them with the
    // current fields decides whether a row is due.
    int32_t prevState = static_cast<int32_t>(ChartSectionState::Silent);
    Layout prevLayout = Layout::Off;
    int32_t prevLevel = 0;
    int32_t state = static_cast<int32_t>(ChartSectionState::Silent);
    Layout layout = Layout::Off;
    int32_t level = 0;
    uint32_t monitorNumber = 0;
};

/// The move of a monitor from its previous layout; nothing when it stays as it was.
std::optional<Apc> ChooseMove(const MonitorState& m) {
    // Only a strict rise counts as growing. On an unchanged left side, a level going from 24 to 42
    // gives LeftNormalBig, while 44 down to 34 gives LeftBigNormal and 44 down to 24 gives
    // LeftNormalSmall.
    const bool grows = m.level > m.prevLevel;
    const auto bySize = [&](Apc big, Apc normal, Apc other) {
        if (grows)
            return m.level >= kLevelBig ? big : m.level >= kLevelNormal ? normal : Apc::Non;
        // Apc::Non is still a move and writes an APC_NON row, unlike the empty optional, which
        // writes nothing.
        return m.level < kLevelNormal ? other : m.level < kLevelBig ? normal : Apc::Non;
    };
    if (m.prevLayout == m.layout) {
        switch (m.layout) {
            case Layout::Left:
                return grows ? bySize(Apc::LeftNormalBig, Apc::LeftSmallNormal, Apc::Non)
                             : bySize(Apc::Non, Apc::LeftBigNormal, Apc::LeftNormalSmall);
            case Layout::Right:
                return grows ? bySize(Apc::RightNormalBig, Apc::RightSmallNormal, Apc::Non)
                             : bySize(Apc::Non, Apc::RightBigNormal, Apc::RightNormalSmall);
            // A monitor that stays solo or stays off has no resize move, however its level
            // changes.
            default: return std::nullopt;
        }
    }
    // From here the two layouts differ, so the last alternative in each case needs no test of its
    // own.
    switch (m.prevLayout) {
        case Layout::Off:
            if (m.layout == Layout::Solo)
                return m.level < kLevelBig ? Apc::TopSolo : Apc::TopDecide;
            return m.layout == Layout::Left ? Apc::OutLeft : Apc::OutRight;
        case Layout::Left:
            return m.layout == Layout::Off ? Apc::LeftOut : m.layout == Layout::Right ? Apc::OutRight : Apc::LeftSolo;
        case Layout::Right:
            return m.layout == Layout::Off ? Apc::RightOut : m.layout == Layout::Left ? Apc::OutLeft : Apc::RightSolo;
        case Layout::Solo:
            return m.layout == Layout::Off ? Apc::SoloUpOut : m.layout == Layout::Left ? Apc::SoloLeft : Apc::SoloRight;
    }
    return std::nullopt;
}

// Settles levels and layouts of all sources at one position and appends a row for each monitor
// that moves. A call also ages the levels and overwrites the prev fields, so it must run once per
// position, in timeline order.
void WriteApcRows(std::vector<MonitorState>& records, const NYLTYPES::EventPos& pos, int32_t firstSide,
                  std::string& text) {
    std::optional<size_t> first;
    std::optional<size_t> second;
    for (size_t k = 0; k < records.size(); ++k) {
        MonitorState& m = records[k];
        // Integer division keeps a small memory of the past: a source entering as main gets 40,
        // then 40 / 10 + 40 = 44, and drops to 44 / 10 + 10 = 14 once it falls silent.
        m.level = m.level / kLevelDecay + StateWeight(m.state);
        m.layout = Layout::Off;
        // Finds the two loudest sources in one pass. The comparisons are strict, so on equal
        // levels the lower source id wins.
        if (m.level > (first ? records[*first].level : 0)) {
            second = first;
            first = k;
        } else if (m.level > (second ? records[*second].level : 0)) {
            second = k;
        }
    }
    // Silent sources still have a level and may have been picked, so they are dropped here. The
    // second is never louder than the first, so it cannot remain alone.
    if (second && records[*second].level < kLevelShown)
        second.reset();
    if (first && records[*first].level < kLevelShown)
        first.reset();
    const auto side = [](int32_t value) { return static_cast<Layout>(value); };
    if (first && !second) {
        records[*first].layout = Layout::Solo;
    } else if (first && second) {
        MonitorState& a = records[*first];
        MonitorState& b = records[*second];
        // The louder source keeps the side it already has; failing that, it takes the side
        // opposite the other one. This spares a monitor from crossing over when only the loudness
        // order changes. With neither on a side, firstSide decides.
        if (a.prevLayout == Layout::Left || a.prevLayout == Layout::Right) {
            a.layout = a.prevLayout;
        } else if (b.prevLayout == Layout::Left || b.prevLayout == Layout::Right) {
            a.layout = b.prevLayout == Layout::Left ? Layout::Right : Layout::Left;
        } else {
            a.layout = side(firstSide);
        }
        b.layout = a.layout == Layout::Left ? Layout::Right : Layout::Left;
    }
    for (MonitorState& m : records) {
        if (m.state != m.prevState || m.layout != m.prevLayout || m.level != m.prevLevel) {
            if (const auto move = ChooseMove(m)) {
                // The name is a string_view, so its length is passed along with the pointer for
                // the format.
                const std::string_view name = kApcLayoutNames[static_cast<size_t>(*move)];
                AppendFormat(text, "%03d,%1d,%02d\tSpecialN\t0\t0\tAPC\tMONITOR%d\t%.*s\t0\n",
                             static_cast<int>(pos.measure), static_cast<int>(pos.beat), static_cast<int>(pos.tick),
                             static_cast<int>(m.monitorNumber), static_cast<int>(name.size()), name.data());
            }
        }
        // Done for every record, including those that wrote no row, so that the next position
        // compares with this one.
        m.prevState = m.state;
        m.prevLayout = m.layout;
        m.prevLevel = m.level;
    }
}

class SpControlWriter {
public:
    // Keeps a reference to the assembly, which must outlive the writer. Neighbouring segments of
    // equal meter are merged, so m_meters holds only the points where the meter changes.
    explicit SpControlWriter(const ChartAssembly& a) : m_a(a) {
        for (const TrackSegment& s : a.Segments()) {
            if (m_meters.empty() || m_meters.back().numerator != s.numerator ||
                m_meters.back().denominator != s.denominator)
                m_meters.push_back({s.pos, s.numerator, s.denominator});
        }
    }

    // Fills m_out and m_markers, so it has to run before WriteRows.
    void CopyGroups();
    void WriteRows(std::string& text) const;
    void WriteMonitors(const ChartSections& sections, std::string& text) const;

private:
    int32_t Tick(const NYLTYPES::EventPos& p) const { return m_a.PositionToTick(m_meters, p); }
    NYLTYPES::EventPos MeasureStart(uint32_t measure) const {
        NYLTYPES::EventPos p{.measure = measure, .beat = 1, .tick = 0};
        p.absTick = Tick(p);
        return p;
    }
    static SpControlInfo Ramp(const NYLTYPES::EventPos& pos, SpControlType type, float start, float end,
                              int32_t duration) {
        SpControlInfo row{.pos = pos, .controlType = type, .duration = duration, .option = kRampOption};
        row.values = {SpValue::FromFloat(start), SpValue::FromFloat(end), SpValue::FromFloat(0.0f),
                      SpValue::FromFloat(0.0f)};
        return row;
    }
    // Handles the segments from first up to, but not including, end; of the end segment only the
    // track position is used.
    void CopyGroup(size_t first, size_t end);
    NYLTYPES::EventPos BeatToTrackPosition(float beat) const;

    const ChartAssembly& m_a;
    MeterList m_meters;
    // Rows of a type are appended in timeline order, and the back of a list is the row that the
    // next group joins on to.
    std::map<SpControlType, SpRows> m_out;
    std::map<SpControlType, SpRows> m_markers;
};

// Cuts the segments into groups that open at a segment with its first flag set. With four segments
// flagged at 0 and 2, the calls are (0, 2) and (2, 3); the last segment serves only as an end.
void SpControlWriter::CopyGroups() {
    const auto& segments = m_a.Segments();
    if (segments.size() < 2)
        return;
    for (size_t i = 0; i + 1 < segments.size();) {
        size_t j = i + 1;
        while (j + 1 < segments.size() && !segments[j].first)
            ++j;
        CopyGroup(i, j);
        i = j;
    }
    if (m_a.IsVer1())
        return;
    // Closes what gaps remain between camera rows: each row is made to end at the value and tick
    // where the next begins. A row at tick 0 with duration 100, followed by one at 192, gets
    // duration 192. Tilt rows keep their own ends.
    for (auto& [type, rows] : m_out) {
        if (type == SpControlType::Tilt)
            continue;
        for (size_t k = 1; k < rows.size(); ++k) {
            SpControlInfo& prev = rows[k - 1];
            const SpControlInfo& cur = rows[k];
            if (!FloatNearlyEqual(cur.values[0].AsFloat(), prev.values[1].AsFloat()))
                prev.values[1] = cur.values[0];
            if (cur.pos.absTick != prev.pos.absTick + prev.duration)
                prev.duration = cur.pos.absTick - prev.pos.absTick;
        }
    }
}

// Moves the source rows between srcStart and srcEnd to the group's place on the track, after
// filling in defaults for curves the chart lacks. A null chart counts as one without rows.
void SpControlWriter::CopyGroup(size_t first, size_t end) {
    const bool ver1 = m_a.IsVer1();
    const TrackSegment& s = m_a.Segments()[first];
    const TrackSegment& j = m_a.Segments()[end];
    const NylData* chart = m_a.ChartOf(s);
    // Unsigned on purpose of the later subtraction: with source measure 5 and track measure 20 it
    // wraps, and subtracting it from source measure 6 wraps back to 21.
    const uint32_t offset = s.sourcePos.measure - s.pos.measure;
    const uint32_t lenM = j.pos.measure - s.pos.measure;
    const NYLTYPES::EventPos srcStart = s.sourcePos;
    // Only the measure is advanced; absTick remains that of srcStart, so it is no use for tick
    // arithmetic.
    NYLTYPES::EventPos srcEnd = srcStart;
    srcEnd.measure += lenM;

    std::map<SpControlType, SpRows> source;
    for (const SpControlType type : kCurveTypes) {
        // Creating the empty lists here selects which types are collected below; Ver1 leaves tilt
        // out, so its tilt rows are ignored.
        if (!ver1 || type != SpControlType::Tilt)
            source[type];
    }
    std::vector<NYLTYPES::EventPos> bars;
    if (chart) {
        for (const SpControlInfo& row : chart->spControls) {
            if (source.contains(row.controlType))
                source[row.controlType].push_back(row);
            else if (row.controlType == SpControlType::Bar)
                bars.push_back(row.pos);
        }
    }

    // A camera row already running at the cut is made to start there with its interpolated value,
    // otherwise the copy loop would skip it. A row from 60 to 80 over 384 ticks, cut after 96,
    // starts at 65. Its zero duration is filled in by the closing pass of CopyGroups when a row
    // follows.
    if (!ver1) {
        for (const auto& [type, dv] : kDefaults) {
            for (SpControlInfo& r : source[type]) {
                if (r.duration != 0 && r.pos.absTick <= srcStart.absTick &&
                    srcStart.absTick < r.pos.absTick + r.duration) {
                    const float start = r.values[0].AsFloat();
                    const float into =
                        static_cast<float>(srcStart.absTick - r.pos.absTick) / static_cast<float>(r.duration);
                    r.values[0] = SpValue::FromFloat(start + (r.values[1].AsFloat() - start) * into);
                    r.pos = srcStart;
                    r.duration = 0;
                }
            }
        }
    }

    for (const auto& [type, dv] : kDefaults) {
        SpRows& rows = source[type];
        SpRows& out = m_out[type];
        // The row count covers the whole source chart, not just the copied range. A single row
        // does not count as a curve and is replaced by the default.
        if (rows.size() > 1 || s.cueType == ChartCueType::Fill || (!ver1 && lenM < kDefaultMinimumMeasures))
            continue;
        rows.clear();
        const float from = out.empty() ? dv : out.back().values[1].AsFloat();
        // Ver1 puts the default rows in source positions, so the copy loop below shifts them like
        // real ones. The other path writes track positions straight to the output and leaves the
        // source list empty, so nothing is copied twice.
        if (ver1) {
            const int32_t ramp = kDefaultRampMeasures * kVer1TicksPerMeasure;
            rows.push_back(Ramp(srcStart, type, from, dv, ramp));
            NYLTYPES::EventPos hold = srcStart;
            hold.measure += kDefaultRampMeasures;
            hold.absTick += ramp;
            rows.push_back(Ramp(hold, type, dv, dv, (static_cast<int32_t>(lenM) - 2) * kVer1TicksPerMeasure));
        } else {
            const NYLTYPES::EventPos hold = MeasureStart(s.pos.measure + kDefaultRampMeasures);
            out.push_back(Ramp(s.pos, type, from, dv, hold.absTick - s.pos.absTick));
            out.push_back(Ramp(hold, type, dv, dv, MeasureStart(s.pos.measure + lenM).absTick - hold.absTick));
        }
    }

    if (!ver1) {
        SpRows& tilts = m_out[SpControlType::Tilt];
        // When the source chart has no tilt at all, a tilt left over from an earlier group is led
        // back to zero over two measures, unless the last row is already such a reset.
        if (source[SpControlType::Tilt].empty() && !tilts.empty() &&
            !(FloatNearlyEqual(tilts.back().values[1].AsFloat(), 0.0f) &&
              FloatNearlyEqual(tilts.back().values[2].AsFloat(), kTiltResetThird))) {
            SpControlInfo reset = Ramp(s.pos, SpControlType::Tilt, tilts.back().values[1].AsFloat(), 0.0f,
                                       MeasureStart(s.pos.measure + kDefaultRampMeasures).absTick - s.pos.absTick);
            reset.values[2] = SpValue::FromFloat(kTiltResetThird);
            tilts.push_back(reset);
        }
    }

    for (const auto& [type, rows] : source) {
        SpRows& out = m_out[type];
        bool joined = false;
        for (const SpControlInfo& r : rows) {
            if (r.pos < srcStart)
                continue;
            // Stopping here relies on the chart's rows being in order of position.
            if (r.pos >= srcEnd)
                break;
            // Only the first copied camera row of a later group needs joining to what was written
            // before it.
            if (type != SpControlType::Tilt && !joined && first != 0 && !out.empty()) {
                SpControlInfo& last = out.back();
                if (s.pos.measure - last.pos.measure <= kJoinMeasures) {
                    last.values[1] = r.values[0];
                    last.duration = s.pos.absTick - last.pos.absTick;
                } else {
                    // The last row is held until one measure before the group, and a new row
                    // covers the final measure. With the last row at measure 3 and the group at 9,
                    // the joining row starts at measure 8.
                    SpControlInfo y = last;
                    y.pos = {.measure = s.pos.measure - 1, .beat = s.pos.beat, .tick = s.pos.tick};
                    y.pos.absTick = ver1 ? s.pos.absTick - kVer1TicksPerMeasure : Tick(y.pos);
                    y.values[0] = last.values[1];
                    y.values[1] = r.values[0];
                    y.duration = s.pos.absTick - y.pos.absTick;
                    // Must come before the push_back, which may reallocate the list and leave this
                    // reference dangling.
                    last.duration = y.pos.absTick - last.pos.absTick;
                    out.push_back(y);
                }
                // If the first row starts later than the group, a flat row bridges the distance at
                // that row's start value, which the join has just reached.
                if (r.pos.absTick != srcStart.absTick) {
                    SpControlInfo hold = r;
                    hold.pos = s.pos;
                    hold.values[0] = out.back().values[1];
                    hold.values[1] = r.values[0];
                    hold.duration = r.pos.absTick - srcStart.absTick;
                    out.push_back(hold);
                }
            }
            joined = true;
            SpControlInfo e = r;
            e.pos.measure -= offset;
            // Ver1 shifts by whole 192-tick measures, so an offset of 4 takes off 768. Otherwise
            // the tick is recomputed from the new position, since the track's meters before it may
            // differ from the source's.
            e.pos.absTick = ver1 ? r.pos.absTick - kVer1TicksPerMeasure * static_cast<int32_t>(offset) : Tick(e.pos);
            if (type == SpControlType::Tilt)
                e.values[3] = SpValue::FromFloat(kCopiedTiltFourth);
            out.push_back(e);
        }
    }

    if (ver1 || !chart)
        return;
    for (const NYLTYPES::BarOffRange& range : chart->barOffRanges) {
        if (range.start > srcEnd.measure || srcStart.measure > range.end)
            continue;
        SpControlInfo on{.controlType = SpControlType::BarOff};
        // The range is clipped to the group, and one that began before it starts a measure late.
        // For range 3 to 10, source measures 5 to 9 and offset 2, the pair lands on measures 4 and
        // 7.
        on.pos.measure = std::max(range.start, srcStart.measure) - offset + (range.start < srcStart.measure ? 1 : 0);
        on.values[0] = SpValue::FromInt(1);
        SpControlInfo off{.controlType = SpControlType::BarOff};
        off.pos.measure = std::min(range.end, srcEnd.measure) - offset;
        m_markers[SpControlType::BarOff].push_back(on);
        m_markers[SpControlType::BarOff].push_back(off);
    }
    for (const NYLTYPES::EventPos& bar : bars) {
        // Unlike the curve rows, bar markers on the end measure are included.
        if (bar.measure < srcStart.measure || bar.measure > srcEnd.measure)
            continue;
        SpControlInfo row{.pos = bar, .controlType = SpControlType::Bar};
        row.pos.measure -= offset;
        m_markers[SpControlType::Bar].push_back(row);
    }
}

// Curves come before markers, and types follow the order of their enum values; within a type the
// rows stay in the order they were added.
void SpControlWriter::WriteRows(std::string& text) const {
    for (const auto& [type, rows] : m_out) {
        for (const SpControlInfo& row : rows)
            text += FormatSpCurveRow(row) + "\n";
    }
    for (const auto& [type, rows] : m_markers) {
        for (const SpControlInfo& row : rows)
            text += FormatSpMarkerRow(row) + "\n";
    }
}

// Uses the last segment starting at or before the beat, or the first segment if none does, so at
// least one must exist. Fractions of a beat are dropped: for a 4-beat segment at track beat 16 on
// measure 5, beat 22.7 is 6 beats in and gives measure 6, beat 3.
NYLTYPES::EventPos SpControlWriter::BeatToTrackPosition(float beat) const {
    const auto& segments = m_a.Segments();
    const auto found =
        std::find_if(segments.rbegin(), segments.rend(), [&](const TrackSegment& s) { return s.trackBeat <= beat; });
    const TrackSegment& s = found == segments.rend() ? segments.front() : *found;
    const auto d = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(beat)) - s.trackBeat);
    const uint32_t n = s.pos.beat - 1 + static_cast<uint32_t>(std::max(0, d));
    return {.measure = s.pos.measure + n / s.numerator, .beat = n % s.numerator + 1, .tick = s.pos.tick};
}

// Sections must come in order of position. Those falling on the same position are gathered first,
// so the monitors change once for all of them together.
void SpControlWriter::WriteMonitors(const ChartSections& sections, std::string& text) const {
    const auto& sources = m_a.Sources();
    std::vector<MonitorState> records(sources.size());
    // Records are addressed by source id, so ids must run from 0 to one less than the number of
    // sources.
    for (const auto& [name, source] : sources)
        records[source.sourceId].monitorNumber = source.sourceNumber;
    const std::string name0 = m_a.GetSourceName(0);
    const std::string name1 = m_a.GetSourceName(1);
    const auto c0 = static_cast<signed char>(name0.empty() ? 0 : name0.front());
    const auto c1 = static_cast<signed char>(name1.empty() ? 0 : name1.front());
    // Yields 1 or 2, the values of Left and Right, from the first letters of the first two source
    // names, so the same names give the same side again. 'A' and 'B' give 1 + (1 ^ 1) = 1, 'B' and
    // 'C' give 1 + (1 ^ 0) = 2.
    const int32_t firstSide = 1 + (((c0 <= c1) ? 1 : 0) ^ (c0 & 1));

    NYLTYPES::EventPos lastPos{.measure = 1, .beat = 1, .tick = 0};
    std::optional<NYLTYPES::EventPos> pos;
    for (const auto& section : sections) {
        const auto source = sources.find(section.sourceName);
        if (source == sources.end())
            continue;
        const uint32_t k = source->second.sourceId;
        pos = BeatToTrackPosition(section.position);
        // Moving on to a later position means the previous one is complete, so its rows are
        // written before the new state is stored.
        if (*pos > lastPos) {
            WriteApcRows(records, lastPos, firstSide, text);
            lastPos = *pos;
        }
        records[k].state = static_cast<int32_t>(section.state);
        if (m_a.IsDebug()) {
            AppendFormat(text, "//%3d,%d,%02d\t%20s-%d %10s\t%.1f\n", static_cast<int>(pos->measure),
                         static_cast<int>(pos->beat), static_cast<int>(pos->tick), section.sourceName.c_str(),
                         static_cast<int>(k), StateName(records[k].state), section.position);
        }
    }
    // The loop writes a position only when a later one arrives, so the last is still pending here.
    // Without any section of a known source there is nothing to write.
    if (pos)
        WriteApcRows(records, *pos, firstSide, text);
}

}  // namespace

void WriteSpControls(const ChartAssembly& a, const ChartSections& sections, std::string& text) {
    OpenSection(text, "SPCONTROLER");
    text += "001,01,00\tAIRL_ScaX\t1\t0\t0.00\t1.00\t0.00\t0.00\n";
    text += "001,01,00\tAIRR_ScaX\t1\t0\t0.00\t2.00\t0.00\t0.00\n";
    SpControlWriter writer(a);
    writer.CopyGroups();
    writer.WriteRows(text);
    text += "\n\n// APC\n\n";
    writer.WriteMonitors(sections, text);
    CloseSection(text);
}

}  // namespace NylDj
