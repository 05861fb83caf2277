// Copying the button, effect-button and auto-tab rows of one group, with long notes cut at the
// group's ends and effect slots renumbered into the new chart's effect list.
#include "generator/nyldj/chart_rows.h"
#include "generator/nyldj/track_copy.h"
#include "platform/text/format.h"

namespace NylDj {
namespace {

using NYLTYPES::ButtonInfo;
using NYLTYPES::EventPos;
using NYLTYPES::NylData;

/// A hold under a moving laser ends this many ticks before the cut, whatever the resolution.
constexpr int32_t kUnderLaserTicks = 24;
constexpr int32_t kFirstNumberedSlot = 2;
constexpr int32_t kLastNumberedSlot = 13;
constexpr int32_t kTabSlot = 14;
// Numbered slots start at 2, so 24 of them fill 2 to 25, and the tab slot moves to 24 + 2 = 26,
// the first number after them.
constexpr int32_t kTabSlotAfterList = 2;
constexpr int32_t kFirstNoSlot = 201;
constexpr int32_t kLastNoSlot = 999;
constexpr int32_t kNoSlot16 = 0xFFFF;
// Must stay equal to the size of the range 2 to 13; otherwise the slots of neighbouring charts
// overlap or leave gaps.
constexpr int32_t kVer1SlotsPerChart = 12;

bool IsNumberedSlot(int32_t effect) {
    return effect >= kFirstNumberedSlot && effect <= kLastNumberedSlot;
}

/// The effect of a copied effect-button row in the new chart's list; taken as 16 bits.
int32_t RenumberButtonEffect(const TrackCopy& copy, const TrackSegment& s, int32_t effect, int32_t length) {
    // Read unsigned, a stored -1 becomes 65535 and so meets kNoSlot16 below.
    int32_t e = static_cast<uint16_t>(effect);
    if ((e >= kFirstNoSlot && e <= kLastNoSlot) || e == kNoSlot16)
        return 0;
    if (copy.Assembly().IsVer1()) {
        const auto place = static_cast<int32_t>(copy.Assembly().ChartPlace(s.sourceId, s.partIndex));
        // At chart place 2, slot 5 becomes 5 + 12 * 2 = 29. A row without length keeps its number.
        if (IsNumberedSlot(e) && length != 0)
            e += kVer1SlotsPerChart * place;
    } else {
        if (e == kTabSlot)
            e = static_cast<int32_t>(copy.FxSlotTotal()) + kTabSlotAfterList;
        if (IsNumberedSlot(e) && length != 0)
            e += static_cast<int32_t>(copy.FxOffset(s));
    }
    return static_cast<int16_t>(e);
}

// Tab rows shift whatever their length, and values from 201 to 999 pass through unchanged, unlike
// in button rows.
int32_t RenumberAutoTabEffect(const TrackCopy& copy, const TrackSegment& s, int32_t e) {
    if (copy.Assembly().IsVer1()) {
        if (IsNumberedSlot(e))
            e += kVer1SlotsPerChart * static_cast<int32_t>(copy.Assembly().ChartPlace(s.sourceId, s.partIndex));
        return e;
    }
    if (e == kTabSlot)
        e = static_cast<int32_t>(copy.FxSlotTotal()) + kTabSlotAfterList;
    if (IsNumberedSlot(e))
        e += static_cast<int32_t>(copy.FxOffset(s));
    return e;
}

/// Cuts a row at the group's source start; false when nothing of it is left.
bool CutFront(ButtonRow& row, const TrackSegment& s) {
    // With the source start at tick 148, a hold at 100 with length 96 keeps 48 ticks and starts at
    // 148. A hold that ends exactly at 148 is dropped, and so is a note without length before it.
    ButtonInfo& b = row.button;
    if (b.pos.absTick >= s.sourcePos.absTick)
        return true;
    if (b.pos.absTick + b.length <= s.sourcePos.absTick)
        return false;
    b.length -= s.sourcePos.absTick - b.pos.absTick;
    b.pos = s.sourcePos;
    row.comment += NoteText(Note::FrontCut);
    return true;
}

/// Cuts a hold at `holdEnd`; false when it starts after it.
bool CutBack(ButtonRow& row, const EventPos& holdEnd, bool clearEffect) {
    ButtonInfo& b = row.button;
    if (b.length == 0 || b.pos.absTick + b.length <= holdEnd.absTick)
        return true;
    // With `holdEnd` at 1000, a hold at 960 with length 96 keeps 40 ticks. One that starts exactly
    // at 1000 stays as a note of length 0, and a later one gives a negative length and is refused.
    b.length = holdEnd.absTick - b.pos.absTick;
    if (b.length < 0)
        return false;
    if (b.length == 0 && clearEffect)
        b.effect = 0;
    row.comment += NoteText(Note::BackCut);
    return true;
}

// Shifts whole measures only; beat and tick stay. Source measure 33 placed at track measure 5
// takes 28 off, so a row in measure 35 lands in 7. The tick is then worked out anew from the
// track's own meters.
void MoveToTrack(const ChartAssembly& a, const TrackSegment& s, ButtonRow& row) {
    row.button.pos.measure -= s.sourcePos.measure - s.pos.measure;
    row.button.pos.absTick = a.SegmentPositionToTick(row.button.pos);
}

}  // namespace

// Lasers are looked up at track ticks, so `laserA` and `laserB` must already hold the new chart's
// rows around both ends of the group. Rows are cut in source positions first and moved to the
// track last.
void CopyButtonRows(const TrackCopy& copy, ButtonRows& out, const SegmentGroup& group, int track, bool edge,
                    const LaserRows& laserA, const LaserRows& laserB) {
    const ChartAssembly& a = copy.Assembly();
    const TrackSegment& s = copy.Segment(group.first);
    const TrackSegment& e = copy.Segment(group.end);
    const NylData* chart = a.ChartOf(s);
    if (!chart)
        return;
    const MeterList meters = a.MetersOf(*chart);
    EventPos srcEnd = copy.SourceEnd(*chart, group, false);
    EventPos holdEnd = srcEnd;
    if (s.cueType != ChartCueType::Fill) {
        const auto beat = static_cast<int32_t>(a.TicksPerBeat(4));
        int32_t back = copy.EndsBeforeOtherSource(group) ? beat : 0;
        const bool both =
            IsLaserMovingAt(laserA, e.pos.absTick - back) && IsLaserMovingAt(laserB, e.pos.absTick - back);
        // At 48 ticks a beat, a group before another source with both lasers moving gives up 48 +
        // 24 = 72 ticks.
        if (both)
            back += beat / 2;
        const bool lanesAB = track == NYLTYPES::kTrackBtA || track == NYLTYPES::kTrackBtB;
        const bool lanesCD = track == NYLTYPES::kTrackBtC || track == NYLTYPES::kTrackBtD;
        // Tested with the full `back`, before the one-tick correction below. Lanes A and B look at
        // the first laser, C and D at the second.
        const bool under = !a.IsVer1() && ((lanesAB && IsLaserMovingAt(laserA, e.pos.absTick - back)) ||
                                           (lanesCD && IsLaserMovingAt(laserB, e.pos.absTick - back)));
        if (both && back != 0)
            back -= 1;
        if (back != 0 || under) {
            // `holdEnd` is measured from the `srcEnd` just shortened, so the ticks under a laser
            // come on top of `back`.
            srcEnd = a.TickToPosition(meters, srcEnd.absTick - back, srcEnd);
            holdEnd = a.TickToPosition(meters, srcEnd.absTick - (under ? kUnderLaserTicks : 0), srcEnd);
        }
    }

    const bool lasersMoveAtStart = IsLaserMovingAt(laserA, s.pos.absTick) && IsLaserMovingAt(laserB, s.pos.absTick);
    ButtonRows rows;
    for (const ButtonInfo& b : chart->tracks[track].buttons) {
        // When both lasers move at the start, a hold that began earlier is dropped whole instead
        // of being cut to the start.
        if (b.pos >= srcEnd || (b.pos <= s.sourcePos && lasersMoveAtStart))
            continue;
        ButtonRow row{b, copy.RowHeader(s, b.pos, false)};
        if (a.IsDebug())
            AppendFormat(row.comment, "\t%d\t%d", b.length, b.effect);
        if (CutFront(row, s) && CutBack(row, holdEnd, true))
            rows.push_back(std::move(row));
    }

    const bool lane = track >= NYLTYPES::kTrackBtA && track <= NYLTYPES::kTrackBtD;
    // CutFront has moved holds from before the start onto it, so such a hold can be the row erased
    // here.
    if (!rows.empty() && s.cueType == ChartCueType::Fill && rows.front().button.pos == s.sourcePos && (lane || edge))
        rows.erase(rows.begin());
    // The earlier row is removed whole, not shortened, even if it only touches the start: a hold
    // at 1900 with length 20 goes when the group starts at 1920.
    if (!rows.empty() && rows.front().button.pos == s.sourcePos && !out.empty() &&
        out.back().button.pos.absTick + out.back().button.length >= s.pos.absTick) {
        out.pop_back();
        rows.front().comment += NoteText(Note::PreviousCut);
    }
    for (ButtonRow& row : rows) {
        MoveToTrack(a, s, row);
        // Must follow the cuts, because a row's remaining length decides whether its slot is
        // shifted.
        row.button.effect = RenumberButtonEffect(copy, s, row.button.effect, row.button.length);
        out.push_back(std::move(row));
    }
}

void CopyAutoTabRows(const TrackCopy& copy, ButtonRows& out, const SegmentGroup& group) {
    const ChartAssembly& a = copy.Assembly();
    const TrackSegment& s = copy.Segment(group.first);
    const NylData* chart = a.ChartOf(s);
    if (!chart)
        return;
    EventPos srcEnd = copy.SourceEnd(*chart, group, true);
    if (copy.EndsBeforeOtherSource(group))
        srcEnd = a.TickToPosition(a.MetersOf(*chart), srcEnd.absTick - static_cast<int32_t>(a.TicksPerBeat(4)), srcEnd);

    for (const ButtonInfo& b : chart->tracks[NYLTYPES::kTrackAutoTab].buttons) {
        if (b.pos >= srcEnd)
            continue;
        ButtonRow row{b, {}};
        // Passing false keeps the effect of a row cut down to length 0, and the same end serves
        // both as the limit for starts and for holds.
        if (!CutFront(row, s) || !CutBack(row, srcEnd, false))
            continue;
        MoveToTrack(a, s, row);
        row.button.effect = RenumberAutoTabEffect(copy, s, row.button.effect);
        out.push_back(std::move(row));
    }
}

}  // namespace NylDj
