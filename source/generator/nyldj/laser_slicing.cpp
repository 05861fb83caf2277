// Copying one laser track of a group: the chains are cut at the group's ends and repaired so that
// every copied chain opens with a first point and closes with a last one, and the previous group's
// output is closed where the new group joins it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "generator/nyldj/chart_rows.h"
#include "generator/nyldj/track_copy.h"
#include "platform/text/format.h"

namespace NylDj {
namespace {

using NYLTYPES::EventPos;
using NYLTYPES::LaserPoint;
using NYLTYPES::LaserPointKind;
using NYLTYPES::NylData;

constexpr float kCentreAbove = 0.507874f;      ///< 64.5 / 127
constexpr float kStepApart = 0.023622047f;     ///< 3 / 127
constexpr float kOffCentre = 0.008874016f;     ///< 1.127 / 127
constexpr float kVer1NearEdge = 0.024622047f;  ///< 3.127 / 127
constexpr float kSameValue = 0.001f;
constexpr float kWideLow = 0.24f;
constexpr float kWideHigh = 0.76f;
constexpr float kVer1WideLow = 0.249f;
constexpr float kVer1WideHigh = 0.751f;
constexpr float kWideLeft = 0.25f;
constexpr float kWideRight = 0.75f;
constexpr float kCentre = 0.5f;
// A chain gets an added slam at its start only if its next point is more than this many ticks
// away.
constexpr int32_t kRightAngleTicks = 24;
constexpr int32_t kWideRange = 2;
constexpr int32_t kNarrowRange = 1;
// The effect number that Run replaces with the one just past the joined tab-effect list.
constexpr int32_t kTabEffectsPastList = 6;

bool IsWide(const LaserPoint& p) {
    return p.rangeKey == kWideRange;
}

/// The value at a tick on the line between two points, within the lane.
float Interpolate(const LaserPoint& a, const LaserPoint& b, int32_t tick) {
    // From value 0 at tick 0 to 1 at tick 96, tick 24 gives 0.25. Two points on the same tick
    // divide by zero: an infinite result is clamped to an edge, but NaN would pass through clamp,
    // so it is caught first and becomes 0.
    const float v = a.value + static_cast<float>(tick - a.pos.absTick) * (b.value - a.value) /
                                  static_cast<float>(b.pos.absTick - a.pos.absTick);
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Copies one laser track for one group. Run sets the source range, and the helpers rely on it, so
// they must not be called before. The object keeps references to the copy and its segments and
// must not outlive them.
class LaserSlice {
public:
    LaserSlice(const TrackCopy& copy, const SegmentGroup& group, int track)
        : m_copy(copy),
          m_a(copy.Assembly()),
          m_s(copy.Segment(group.first)),
          m_e(copy.Segment(group.end)),
          m_group(group),
          m_left(track == NYLTYPES::kTrackLeftLaser),
          m_track(track) {}

    void Run(const NylData& chart, LaserRows& out, bool mirror);

private:
    // Measures from the laser's own side, 0 being its own edge, so both lasers share the same
    // tests: a right laser at 0.8 gives 0.2.
    float Oriented(const LaserPoint& p) const { return m_left ? p.value : 1.0f - p.value; }
    float OwnEdge(bool wide) const { return m_left ? (wide ? kWideLeft : 0.0f) : (wide ? kWideRight : 1.0f); }
    float FarEdge(bool wide) const { return m_left ? (wide ? kWideRight : 1.0f) : (wide ? kWideLeft : 0.0f); }
    // The edge across the centre from the value; exactly 0.5 goes to the low edge.
    static float AwayFrom(float value, bool wide) {
        return value < kCentre ? (wide ? kWideRight : 1.0f) : (wide ? kWideLeft : 0.0f);
    }
    // The note is the format string, so only notes with three integer fields and one float field
    // may be passed.
    std::string PointText(Note note, const LaserPoint& p) const {
        return FormatString(NoteText(note).c_str(), static_cast<int>(p.pos.measure), static_cast<int>(p.pos.beat),
                            static_cast<int>(p.pos.tick), p.value);
    }

    void OpenChain(std::vector<LaserPoint>& points, const LaserPoint& before, std::string& startText) const;
    void OpenChainOnGrid(std::vector<LaserPoint>& points, const LaserPoint& before, std::string& startText) const;
    void CloseChain(std::vector<LaserPoint>& points, const std::optional<LaserPoint>& after,
                    std::string& endText) const;
    void SlamAtEnd(std::vector<LaserPoint>& points) const;
    void JoinPrevious(LaserRows& out) const;

    const TrackCopy& m_copy;
    const ChartAssembly& m_a;
    const TrackSegment& m_s;
    const TrackSegment& m_e;
    SegmentGroup m_group;
    bool m_left;
    int m_track;
    // Both ends are positions in the source chart, and a point exactly on m_srcEnd is still
    // copied.
    EventPos m_srcStart;
    EventPos m_srcEnd;
    uint32_t m_endMeasure = 0;
};

// Opens a chain that the group takes up midway, for version 1.1. It reads L[1], so the caller must
// supply at least two points.
void LaserSlice::OpenChain(std::vector<LaserPoint>& L, const LaserPoint& before, std::string& startText) const {
    if (L[0].pos == m_srcStart && L[1].pos == L[0].pos) {
        startText = NoteText(Note::RightAngleStart);
        const float a = Oriented(L[1]);
        const float b = Oriented(L[0]);
        // Here the slam runs towards the laser's own edge. If it is also the chain's end, swapping
        // the values turns it round; if it leaves from beyond the centre, its first point goes and
        // the chain opens where the slam arrived.
        if (a < b) {
            if (L[1].pointKind == LaserPointKind::Last) {
                std::swap(L[0].value, L[1].value);
            } else if (b > kCentreAbove) {
                L.erase(L.begin());
                startText = NoteText(Note::RightAngleDeleted);
            }
        }
        L[0].pointKind = LaserPointKind::First;
        return;
    }
    if (L[0].pos != m_srcStart) {
        // The new point takes its other fields from the point before the cut and its value from
        // the line between the two.
        LaserPoint start = before;
        start.value = Interpolate(before, L[0], m_srcStart.absTick);
        start.pos = m_srcStart;
        start.pointKind = LaserPointKind::First;
        L.insert(L.begin(), start);
        startText = PointText(Note::ForcedStartPoint, before);
    }
    const bool wide = IsWide(L[0]);
    // A chain that would open beyond the centre and then really move gets a slam from its own edge
    // first: a left laser taken up at 0.8 starts at 0 and jumps to 0.8 on the same tick.
    if (Oriented(L[0]) > kCentre && std::abs(L[0].value - L[1].value) > kStepApart &&
        std::abs(L[0].pos.absTick - L[1].pos.absTick) > kRightAngleTicks) {
        LaserPoint edge = L[0];
        edge.value = OwnEdge(wide);
        edge.pointKind = LaserPointKind::First;
        // The point that the slam reaches now continues the chain.
        L[0].pointKind = LaserPointKind::Inner;
        L.insert(L.begin(), edge);
        startText = PointText(Note::ForcedRightAngleStart, before);
    } else {
        L[0].pointKind = LaserPointKind::First;
    }
}

// The version 1 counterpart of OpenChain: it adds no slam from the edge and never turns one round.
// The cases are tested in order, so a slam at the start is handled before a lone last point there.
void LaserSlice::OpenChainOnGrid(std::vector<LaserPoint>& L, const LaserPoint& before, std::string& startText) const {
    if (L[0].pos == m_srcStart && L[1].pos == L[0].pos) {
        L[0].pointKind = LaserPointKind::First;
        startText = NoteText(Note::RightAngleStart);
        // The slam starts from the laser's own edge, unless it also lands there; then it starts
        // from the centre so that it still has some width.
        L[0].value = Oriented(L[1]) <= kVer1NearEdge ? kCentre : OwnEdge(false);
        if (L[1].pointKind == LaserPointKind::Last)
            L[0].rangeKey = L[1].rangeKey = kNarrowRange;
    } else if (L[0].pointKind == LaserPointKind::Last && L[0].pos == m_srcStart) {
        // This point only closes a chain from before the group.
        L.erase(L.begin());
    } else if (L[0].pos == m_srcStart) {
        L[0].pointKind = LaserPointKind::First;
    } else {
        LaserPoint start = before;
        start.value = Interpolate(before, L[0], m_srcStart.absTick);
        start.pos = m_srcStart;
        start.pointKind = LaserPointKind::First;
        L.insert(L.begin(), start);
        startText = PointText(Note::ForcedStartPoint, before);
    }
}

// Ends a chain that runs past the group's end. The debug text is taken first, so it shows the last
// point as it was.
void LaserSlice::CloseChain(std::vector<LaserPoint>& L, const std::optional<LaserPoint>& after,
                            std::string& endText) const {
    endText = PointText(Note::ForcedRightAngleEnd, L.back());
    // A slam already stands on the end, so marking its second point is enough.
    if (L.size() >= 2 && L.back().pos == m_srcEnd && L[L.size() - 2].pos == m_srcEnd) {
        L.back().pointKind = LaserPointKind::Last;
        endText += '/';
        return;
    }
    LaserPoint end = L.back();
    end.pos = m_srcEnd;
    // A chain that the source leaves open keeps its last value.
    if (after)
        end.value = Interpolate(L.back(), *after, m_srcEnd.absTick);
    end.pointKind = LaserPointKind::Inner;
    end.shape = 0;
    // Leaves two points with the same value on the end, or adds just one if the chain already has
    // a point there. SlamAtEnd then spreads this pair into a real slam.
    if (L.back().pos < m_srcEnd)
        L.push_back(end);
    end.pointKind = LaserPointKind::Last;
    L.push_back(end);
}

// Sets the values of a closing slam. It looks at the last two points and the chain's opening, so
// it must run after the chain has been opened and closed.
void LaserSlice::SlamAtEnd(std::vector<LaserPoint>& L) const {
    if (L.size() < 2)
        return;
    LaserPoint& last = L.back();
    LaserPoint& prev = L[L.size() - 2];
    // A pair with equal values always goes on, but a real slam only from the last measure before
    // the end: with end measure 40, one in measure 38 stays as it is and one in 39 is treated.
    if (prev.pos != last.pos || (std::abs(prev.value - last.value) > kSameValue && last.pos.measure + 1 < m_endMeasure))
        return;
    const bool ver1 = m_a.IsVer1();
    // The chain as its start was repaired: one that the group takes up midway opens at the group's start point.
    const auto opening =
        std::find_if(L.rbegin(), L.rend(), [](const LaserPoint& p) { return p.pointKind == LaserPointKind::First; });
    const float low = ver1 ? kVer1WideLow : kWideLow;
    const float high = ver1 ? kVer1WideHigh : kWideHigh;
    // The wide edges apply only if the chain opened between the wide limits and its last point has
    // the wide range.
    const bool wide = opening != L.rend() && opening->value >= low && opening->value <= high && IsWide(last);
    if (ver1 || last.pos == m_srcEnd) {
        // From 0.3 a narrow slam goes to 1. From 0.502, too near the centre to have a side, it
        // goes to the laser's own edge.
        last.value = std::abs(prev.value - kCentre) > kOffCentre ? AwayFrom(prev.value, wide) : OwnEdge(wide);
        // The chain is nothing but this slam, so it sweeps from its own edge to the far one.
        if (!ver1 && prev.pointKind == LaserPointKind::First && last.pointKind == LaserPointKind::Last) {
            prev.value = OwnEdge(wide);
            last.value = FarEdge(wide);
        }
    }
    if (m_copy.HasNotesNearCut(m_group.end) && m_e.sourceId != m_s.sourceId)
        prev.shape = last.shape = 0;
}

// Trims the previous groups' output back to beat 4 of the measure before the join and closes the
// chain left open there. The rows in out already have positions of the new chart, and out must not
// be empty.
void LaserSlice::JoinPrevious(LaserRows& out) const {
    EventPos p{.measure = m_s.pos.measure, .beat = m_srcStart.beat, .tick = m_srcStart.tick};
    p.absTick = m_a.SegmentPositionToTick(p);
    // The earlier output stops before the new group begins, so nothing overlaps.
    if (out.back().point.pos < p)
        return;
    constexpr uint32_t kJoinBeat = 4;
    // For a join at 017,01,00 the cut is at 016,04,00.
    EventPos q{.measure = p.measure - 1, .beat = kJoinBeat, .tick = p.tick};
    q.absTick = p.absTick - static_cast<int32_t>(m_a.TicksPerBeat(4));
    std::optional<LaserRow> removed;
    // The last row taken off is the earliest one after the cut, which is kept as the far end for
    // the interpolation below.
    while (!out.empty() && out.back().point.pos > q) {
        removed = std::move(out.back());
        out.pop_back();
    }
    if (out.empty())
        return;
    LaserRow& last = out.back();
    switch (last.point.pointKind) {
        // A first point with nothing after it is no chain, so it goes too.
        case LaserPointKind::First: out.pop_back(); return;
        case LaserPointKind::Last: last.comment += NoteText(Note::TrimmedToEnd); return;
        default: break;
    }
    const auto slamFrom = [](float value) { return value >= kCentre ? 0.0f : 1.0f; };
    // Two rows on the cut already form a slam; the second only has to become the last point.
    if (out.size() >= 2 && out[out.size() - 2].point.pos == q) {
        last.point.pointKind = LaserPointKind::Last;
        last.comment += NoteText(Note::VerticalAtCut);
    } else if (last.point.pos == q) {
        LaserRow close = last;
        close.point.value = slamFrom(last.point.value);
        close.point.pointKind = LaserPointKind::Last;
        close.comment = NoteText(Note::ForcedVertical);
        out.push_back(std::move(close));
    } else {
        // The chain passes over the cut, so it gets a point there on its line and a slam to the
        // opposite edge. Both rows are copied before the push, since growing out would invalidate
        // the reference last.
        LaserRow a = last;
        a.point.pos = q;
        if (removed)
            a.point.value = Interpolate(last.point, removed->point, q.absTick);
        a.comment = NoteText(Note::ForcedVerticalInserted);
        LaserRow b = a;
        b.point.value = slamFrom(a.point.value);
        b.point.pointKind = LaserPointKind::Last;
        b.comment.clear();
        out.push_back(std::move(a));
        out.push_back(std::move(b));
    }
}

// Selects the points of the group in source positions, repairs the chain's start, end and closing
// slam, joins it to the earlier output, and only then converts and appends the rows.
void LaserSlice::Run(const NylData& chart, LaserRows& out, bool mirror) {
    const auto& lasers = chart.tracks[m_track].lasers;
    if (lasers.empty())
        return;
    const MeterList meters = m_a.MetersOf(chart);
    // Subtracted from source measures on output: source 42 placed at 10 gives 32, so measure 43
    // becomes 11. A negative difference wraps and still comes out right.
    const uint32_t offset = m_s.sourcePos.measure - m_s.pos.measure;
    m_endMeasure = m_e.pos.measure + offset;
    m_srcStart = m_s.sourcePos;
    m_srcEnd = m_copy.SourceEnd(chart, m_group, m_a.IsVer1());
    // The range ends one quarter beat earlier here; if no meter covers that tick, the end stays
    // where it was.
    if (m_s.cueType != ChartCueType::Fill && m_copy.EndsBeforeOtherSource(m_group))
        m_srcEnd = m_a.TickToPosition(meters, m_srcEnd.absTick - static_cast<int32_t>(m_a.TicksPerBeat(4)), m_srcEnd);

    // The nearest points outside the range are kept because the repairs interpolate towards them.
    // Before starts as the track's first point, so it is always set.
    LaserPoint before = lasers.front();
    std::optional<LaserPoint> after;
    std::vector<LaserPoint> L;
    for (const LaserPoint& p : lasers) {
        if (p.pos.measure < m_srcStart.measure)
            before = p;
        if (p.pos > m_srcEnd && !after)
            after = p;
        if (p.pos.measure >= m_srcStart.measure && p.pos <= m_srcEnd)
            L.push_back(p);
    }
    if (L.size() < 2)
        return;
    // A chain that only starts on the end has no length within this group.
    if (L.back().pointKind == LaserPointKind::First && L.back().pos == m_srcEnd)
        L.pop_back();
    // Version 1 keeps this point for now, as OpenChainOnGrid deals with it.
    if (!m_a.IsVer1() && L.size() >= 2 && L.front().pointKind == LaserPointKind::Last && L.front().pos == m_srcStart)
        L.erase(L.begin());
    // The two removals above may have left a single point, and the openers need two.
    if (L.size() < 2)
        return;
    std::string startText;
    std::string endText;
    if (L.front().pointKind != LaserPointKind::First && m_a.IsVer1())
        OpenChainOnGrid(L, before, startText);
    else if (L.front().pointKind != LaserPointKind::First)
        OpenChain(L, before, startText);
    if (L.empty())
        return;
    if (L.back().pointKind != LaserPointKind::Last)
        CloseChain(L, after, endText);
    SlamAtEnd(L);
    // Must come before the rows are appended, while the back of out still belongs to earlier
    // groups. A chain that starts later in the group leaves them untouched.
    if (L.front().pos == m_srcStart && !out.empty())
        JoinPrevious(out);

    const auto allTabEffects = static_cast<int32_t>(m_copy.TabEffectTotal());
    const auto earlierTabEffects = static_cast<int32_t>(m_copy.TabEffectOffset(m_s));
    for (size_t i = 0; i < L.size(); ++i) {
        // The header is asked for with the source position, before the measure is shifted.
        LaserRow row{L[i], m_copy.RowHeader(m_s, L[i].pos, true)};
        if (m_a.IsDebug()) {
            AppendFormat(row.comment, "\t%f %1d", L[i].value, static_cast<int>(L[i].pointKind));
            if (i == 0)
                row.comment += startText;
            if (i + 1 == L.size())
                row.comment += endText;
        }
        LaserPoint& p = row.point;
        p.pos.measure -= offset;
        p.pos.absTick = m_a.SegmentPositionToTick(p.pos);
        // With 20 tab effects in all and 5 in earlier charts, effect 6 becomes 21, effect 2
        // becomes 7, and 0 stays 0.
        if (p.effect == kTabEffectsPastList)
            p.effect = allTabEffects + 1;
        else if (p.effect != 0)
            p.effect += earlierTabEffects;
        // Mirroring comes last because the repairs work with the edges of the source track's own
        // side.
        if (mirror)
            p.value = 1.0f - p.value;
        out.push_back(std::move(row));
    }
}

}  // namespace

// A group whose segment has no chart adds no rows and leaves the earlier output as it is.
void CopyLaserRows(const TrackCopy& copy, LaserRows& out, const SegmentGroup& group, int track, bool mirror) {
    if (const NylData* chart = copy.Assembly().ChartOf(copy.Segment(group.first)))
        LaserSlice(copy, group, track).Run(*chart, out, mirror);
}

}  // namespace NylDj
