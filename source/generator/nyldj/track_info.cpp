/*
 * Builds the TRACK INFO text of the new chart from its segments and the source charts behind them.
 * WriteTrackInfo joins neighbouring segments into groups, has lasers, buttons and tab effects
 * copied into rows group by group, and writes the rows out as sections at the end. The rows
 * gathered so far also steer the work: at a fill, the way they end decides whether the source is
 * mirrored. TrackCopy is the helper handed to the copies; it counts slots once, when it is built,
 * and keeps a reference to the assembly, which must outlive it.
 */
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "generator/nyldj/chart_rows.h"
#include "generator/nyldj/track_copy.h"
#include "platform/text/format.h"

namespace NylDj {
namespace {

using NYLTYPES::LaserPointKind;
using NYLTYPES::NylData;

/// Ticks within which a note counts as lying at a cut.
constexpr int32_t kNearCutTicks = 12;
/// Below this a laser does not move.
constexpr float kStillLaser = 0.008874016f;

constexpr int kLaserTracks[] = {NYLTYPES::kTrackLeftLaser, NYLTYPES::kTrackRightLaser};
constexpr int kButtonTracks[] = {NYLTYPES::kTrackFxL, NYLTYPES::kTrackFxR, NYLTYPES::kTrackBtA,
                                 NYLTYPES::kTrackBtB, NYLTYPES::kTrackBtC, NYLTYPES::kTrackBtD};
// The index here is the lane: lane 0 is written as TRACK3 and lane 3 as TRACK6, so the order must
// stay.
constexpr int kLaneTracks[] = {NYLTYPES::kTrackBtA, NYLTYPES::kTrackBtB, NYLTYPES::kTrackBtC, NYLTYPES::kTrackBtD};

// Adds the first counts up to end: {2, 3, 1} with end 2 gives 5. An end past the list is cut to
// its size and gives the total.
size_t Sum(const std::vector<size_t>& counts, size_t end) {
    return std::accumulate(counts.begin(), counts.begin() + static_cast<ptrdiff_t>(std::min(end, counts.size())),
                           size_t{0});
}

template <class Row>
void WriteRows(std::string& text, const std::string& section, const std::vector<Row>& rows, auto format) {
    OpenSection(text, section);
    for (const Row& row : rows) {
        text += format(row);
        if (!row.comment.empty())
            text += "\t// " + row.comment;
        text += '\n';
    }
    CloseSection(text);
}

std::string LaserText(const LaserRow& row) {
    return FormatLaserRow(row.point);
}

std::string ButtonText(const ButtonRow& row) {
    return FormatButtonRow(row.button);
}

}  // namespace

TrackCopy::TrackCopy(const ChartAssembly& assembly)
    : m_assembly(assembly), m_fxSlots(CountFxSlots(assembly)), m_tabEffects(CountTabEffects(assembly)) {
    m_fxSlotTotal = Sum(m_fxSlots, m_fxSlots.size());
    m_tabEffectTotal = Sum(m_tabEffects, m_tabEffects.size());
}

bool TrackCopy::HasNotesNearCut(size_t index) const {
    if (index >= m_assembly.Segments().size())
        return false;
    const TrackSegment& segment = Segment(index);
    const NylData* chart = m_assembly.ChartOf(segment);
    if (!chart)
        return false;
    const int32_t t = segment.sourcePos.absTick;
    // Lasers are tested by their points alone, so one must lie within 12 ticks of the cut.
    for (const int track : kLaserTracks) {
        for (const NYLTYPES::LaserPoint& point : chart->tracks[track].lasers) {
            if (std::abs(t - point.pos.absTick) <= kNearCutTicks)
                return true;
        }
    }
    // A note counts when it starts at the cut or is held across it.
    for (const int track : kButtonTracks) {
        // A hold at tick 100 with length 48 counts for cuts from tick 88 to 160.
        for (const NYLTYPES::ButtonInfo& button : chart->tracks[track].buttons) {
            if (button.pos.absTick - kNearCutTicks <= t && t <= button.pos.absTick + button.length + kNearCutTicks)
                return true;
        }
    }
    return false;
}

// Both segments are looked up without a bounds check, so the group's end has to be a real index.
// The groups of WriteTrackInfo stop at the last segment at the latest, which keeps this true.
bool TrackCopy::EndsBeforeOtherSource(const SegmentGroup& group) const {
    const TrackSegment& s = Segment(group.first);
    const TrackSegment& e = Segment(group.end);
    return HasNotesNearCut(group.end) && e.sourceId != s.sourceId && e.cueType != ChartCueType::Fill;
}

NYLTYPES::EventPos TrackCopy::SourceEnd(const NylData& chart, const SegmentGroup& group, bool startBeat) const {
    const TrackSegment& s = Segment(group.first);
    const TrackSegment& e = Segment(group.end);
    NYLTYPES::EventPos end;
    // A group from measure 5 to 9 whose source starts at measure 20 ends at source measure 24.
    // Beats and ticks shift alike and can fall below zero or run past the measure, so the result
    // is normalised with the source chart's own meters.
    end.measure = s.sourcePos.measure + e.pos.measure - s.pos.measure;
    end.beat = startBeat ? s.sourcePos.beat : s.sourcePos.beat + e.pos.beat - s.pos.beat;
    end.tick = startBeat ? s.sourcePos.tick : s.sourcePos.tick + e.pos.tick - s.pos.tick;
    return m_assembly.Normalise(m_assembly.MetersOf(chart), end);
}

size_t TrackCopy::FxOffset(const TrackSegment& segment) const {
    return Sum(m_fxSlots, m_assembly.ChartPlace(segment.sourceId, segment.partIndex));
}

size_t TrackCopy::TabEffectOffset(const TrackSegment& segment) const {
    return Sum(m_tabEffects, m_assembly.ChartPlace(segment.sourceId, segment.partIndex));
}

std::string TrackCopy::RowHeader(const TrackSegment& s, const NYLTYPES::EventPos& p, bool laser) const {
    // Outside debug the head is empty. Laser rows pad the measure with zeros and button rows with
    // a blank: measure 7 of part 1 gives 1.007 or 1. 7.
    if (!m_assembly.IsDebug())
        return {};
    return FormatString(laser ? "%20s-%d.%03d %03d,%02d,%02d" : "%20s-%d.%2d %03d,%02d,%02d",
                        m_assembly.GetSourceName(s.sourceId).c_str(), static_cast<int>(s.partIndex),
                        static_cast<int>(s.pos.measure), static_cast<int>(p.measure), static_cast<int>(p.beat),
                        static_cast<int>(p.tick));
}

bool IsLaserMovingAt(const LaserRows& rows, int32_t tick) {
    for (size_t i = 1; i < rows.size(); ++i) {
        const NYLTYPES::LaserPoint& p = rows[i - 1].point;
        const NYLTYPES::LaserPoint& q = rows[i].point;
        // A pair that starts with a Last point is the gap between two lasers and is passed over. A
        // tick on a shared point lies in two pairs, and movement in either is enough.
        if (p.pos.absTick > tick || tick > q.pos.absTick || p.pointKind == LaserPointKind::Last)
            continue;
        if (q.pointKind == LaserPointKind::First && q.pos.absTick != tick)
            return false;
        if (std::abs(p.value - q.value) > kStillLaser)
            return true;
    }
    return false;
}

void WriteTrackInfo(const ChartAssembly& a, std::string& text) {
    text += "//====================================\n// TRACK INFO\n//====================================\n\n";
    const TrackCopy copy(a);
    const auto& segments = a.Segments();
    std::array<LaserRows, 2> lasers;
    std::array<ButtonRows, 2> effects;
    std::array<ButtonRows, 4> buttons;
    ButtonRows autoTab;

    const std::string firstName = a.GetSourceName(0);
    // The start value hangs on the first source's name: A (65) is odd and starts as true, B (66)
    // as false. If no effect hold ends at the first fill, the value is flipped before it is used.
    bool mirror = !firstName.empty() && (static_cast<unsigned char>(firstName.front()) & 1) != 0;
    for (size_t i = 0; i + 1 < segments.size();) {
        const TrackSegment& s = segments[i];
        // The group grows until the source or part changes, or a segment is marked first or is a
        // cut. Four segments without such a break make the group 0 to 3: the last segment is an
        // end and never starts a group.
        size_t e = i + 1;
        while (e + 1 < segments.size() && segments[e].sourceId == s.sourceId && segments[e].partIndex == s.partIndex &&
               !segments[e].first && segments[e].cueType != ChartCueType::Cut)
            ++e;
        const SegmentGroup group{i, e};
        // Moved on before the continue below, or a skipped cut would be met again forever.
        i = e;

        bool edge = false;
        const bool fill = s.cueType == ChartCueType::Fill;
        if (fill) {
            const auto laserEndsHere = [&](const LaserRows& rows) {
                return rows.size() >= 2 && rows[rows.size() - 2].point.pos == s.pos;
            };
            const auto holdEndsHere = [&](const ButtonRows& rows) {
                // A hold at tick 960 with length 96 ends at a fill that starts at 1056.
                return !rows.empty() && rows.back().button.pos.absTick + rows.back().button.length == s.pos.absTick;
            };
            // Read before this group is copied, so they tell how the rows of earlier groups end.
            const bool f0 = holdEndsHere(effects[0]);
            const bool f1 = holdEndsHere(effects[1]);
            edge = laserEndsHere(lasers[0]) || laserEndsHere(lasers[1]) || (f0 && f1);
            // A hold that ends alone picks the side: effects[0] mirrors, effects[1] does not. With
            // neither or both, the side flips.
            mirror = f0 == f1 ? !mirror : f0;
        }
        // The side is remembered between fills, but other groups are copied unmirrored.
        const bool mapped = mirror && fill;
        if (s.cueType == ChartCueType::Cut && !a.IsVer1())
            continue;

        LaserRows& leftLaser = lasers[mapped ? 1 : 0];
        LaserRows& rightLaser = lasers[mapped ? 0 : 1];
        // Lasers go before the buttons, whose copies are given these rows. The names follow the
        // source track: when mirrored, leftLaser is the list written as TRACK8.
        CopyLaserRows(copy, leftLaser, group, NYLTYPES::kTrackLeftLaser, mapped);
        CopyLaserRows(copy, rightLaser, group, NYLTYPES::kTrackRightLaser, mapped);
        for (size_t lane = 0; lane < std::size(kLaneTracks); ++lane) {
            // Mirrored lanes run backwards: 0 goes to 3 and 1 to 2.
            ButtonRows& out = buttons[mapped ? buttons.size() - 1 - lane : lane];
            CopyButtonRows(copy, out, group, kLaneTracks[lane], edge, leftLaser, rightLaser);
        }
        CopyButtonRows(copy, effects[mapped ? 1 : 0], group, NYLTYPES::kTrackFxL, edge, leftLaser, rightLaser);
        CopyButtonRows(copy, effects[mapped ? 0 : 1], group, NYLTYPES::kTrackFxR, edge, leftLaser, rightLaser);
        CopyAutoTabRows(copy, autoTab, group);
    }

    WriteRows(text, "TRACK1", lasers[0], LaserText);
    WriteRows(text, "TRACK2", effects[0], ButtonText);
    for (size_t lane = 0; lane < buttons.size(); ++lane)
        WriteRows(text, FormatString("TRACK%d", static_cast<int>(lane) + 3), buttons[lane], ButtonText);
    WriteRows(text, "TRACK7", effects[1], ButtonText);
    WriteRows(text, "TRACK8", lasers[1], LaserText);
    WriteRows(text, "TRACK AUTO TAB", autoTab, ButtonText);
}

}  // namespace NylDj
