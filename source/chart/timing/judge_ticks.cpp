/*
 * Fills the judgeTicks lists of a chart whose ticks and times are already placed. One grid cache
 * serves all tracks. Lasers get their lists first and are then trimmed around jumps, while buttons
 * get theirs in a single step.
 */
#include "chart/timing/judge_ticks.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "chart/timing/beat_grid_cache.h"

namespace NYLTYPES {
namespace {

/// The knob is busy with a laser jump for this long on either side of it.
constexpr float kJumpClearanceMs = 50.0f;

// A long hold may be let go a little early. Note counts and scores depend on these two.
constexpr size_t kHoldTicksAlwaysKept = 4;
constexpr int kHoldTicksDropped = 2;

SharedPositionList MakeSharedPositionList(PositionList positions = {}) {
    return std::make_shared<PositionList>(std::move(positions));
}

void TrimPositionListTail(PositionList& positions, float boundaryMs) {
    // A jump at 1000 ms leaves entries up to and including 950 ms.
    std::erase_if(positions, [limit = boundaryMs - kJumpClearanceMs](const EventPos& p) { return p.timeMs > limit; });
}

void TrimPositionListHead(PositionList& positions, float boundaryMs) {
    std::erase_if(positions, [limit = boundaryMs + kJumpClearanceMs](const EventPos& p) { return p.timeMs < limit; });
}

void BuildLaserTicks(std::vector<LaserPoint>& points, BeatGridCache& grid) {
    const auto continues = [&](size_t i) {
        return i + 1 < points.size() && points[i].pointKind != LaserPointKind::Last;
    };
    // Two points at one position form a jump unless the first closes its laser. A true answer also
    // proves that i + 1 is a valid index.
    const auto jumps = [&](size_t i) { return continues(i) && points[i].pos == points[i + 1].pos; };

    for (size_t i = 0; i < points.size(); ++i) {
        LaserPoint& point = points[i];
        // A closing point matches neither case below and gets an empty list, not a null one.
        PositionList ticks;
        if (jumps(i))
            ticks = {point.pos};
        else if (continues(i))
            ticks = grid.GetGridRange(point.tickStep, point.pos.absTick, points[i + 1].pos.absTick - 1);
        point.judgeTicks = MakeSharedPositionList(std::move(ticks));
    }

    // This needs a second pass, because trimming reaches the list of the point after the jump,
    // which must exist by then.
    for (size_t i = 0; i < points.size(); ++i) {
        if (!jumps(i))
            continue;
        if (i > 0)
            TrimPositionListTail(*points[i - 1].judgeTicks, points[i].pos.timeMs);
        TrimPositionListHead(*points[i + 1].judgeTicks, points[i].pos.timeMs);
    }
}

PositionList HoldTicks(const ButtonInfo& hold, BeatGridCache& grid) {
    // The hold's start and end are left out: from tick 100 with length 48, the range is 101 to
    // 147.
    PositionList ticks = grid.GetGridRange(hold.tickStep, hold.pos.absTick + 1, hold.pos.absTick + hold.length - 1);
    // Four ticks or fewer stay whole, five lose one, and six or more lose two.
    for (int dropped = 0; dropped < kHoldTicksDropped && ticks.size() > kHoldTicksAlwaysKept; ++dropped)
        ticks.pop_back();
    return ticks;
}

}  // namespace

bool BuildJudgeTicks(NylData& chart) {
    BeatGridCache grid(chart);
    for (TrackLane& track : chart.tracks) {
        BuildLaserTicks(track.lasers, grid);
        for (ButtonInfo& note : track.buttons)
            note.judgeTicks = MakeSharedPositionList(note.length == 0 ? PositionList{note.pos} : HoldTicks(note, grid));
    }
    return !grid.IsExhausted();
}

}  // namespace NYLTYPES
