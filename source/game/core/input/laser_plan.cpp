#include "game/core/input/laser_plan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/math/numbers.h"

namespace Game {
namespace {

using Path = std::vector<std::pair<float, float>>;
using Turn = LaserPlan::Turn;

/// In lane widths a second.
constexpr float kSlamSlope = 1000.0f;
/// A slope that rises by more than this makes a corner even where the direction stays.
constexpr float kCornerSlopeRise = 0.7f;
/// A curve that has moved no further than this is as good as flat.
constexpr float kFlatBand = 2.0f / 127.0f;

/// Only a turn that has lasted this long ends in a grace; that is longer before another turn than before a rest.
constexpr float kShortestTurnWithGrace = 0.1f;
constexpr float kGraceBeforeTurn = 0.04f;
constexpr float kGraceBeforeRest = 0.02f;

/// The points from one corner to the next.
struct Leg {
    KnobDirection direction;
    std::size_t first;
    std::size_t last;
};

std::vector<Leg> SplitIntoLegs(const Path& path) {
    std::vector<Leg> legs;
    float previousSlope = 0.0f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const auto [time, x] = path[i];
        const auto [nextTime, nextX] = path[i + 1];
        const KnobDirection direction = platform::NearlyEqual(x, nextX) ? KnobDirection::Still : DirectionOf(nextX - x);
        const float slamSlope = direction == KnobDirection::Right ? kSlamSlope : -kSlamSlope;
        const float slope = platform::NearlyEqual(time, nextTime) ? slamSlope : (nextX - x) / (nextTime - time);

        if (legs.empty() || direction != legs.back().direction || slope - previousSlope > kCornerSlopeRise) {
            if (!legs.empty())
                legs.back().last = i;
            legs.push_back({direction, i, i});
        }
        previousSlope = slope;
    }
    if (!legs.empty() && !platform::NearlyEqual(path[legs.back().last].first, path.back().first))
        legs.back().last = path.size() - 1;
    return legs;
}

/// Walking from `from` towards `limit`, the last point before the path leaves the flat band; `from` if it never does.
std::size_t SkipFlatPart(const Path& path, std::size_t from, std::size_t limit) {
    for (std::size_t i = from; i != limit;) {
        const std::size_t next = limit > from ? i + 1 : i - 1;
        if (std::abs(path[next].second - path[from].second) > kFlatBand)
            return i;
        i = next;
    }
    return from;
}

/// Lets the turn that is going on end `grace` before `time`.
void AddGrace(std::vector<Turn>& turns, float time, float grace) {
    if (turns.empty())
        return;
    const Turn last = turns.back();
    if (last.direction != KnobDirection::Still && std::abs(last.time - time) > kShortestTurnWithGrace &&
        last.time < time - grace)
        turns.push_back({time - grace, last.direction, true});
}

/// Asks for no turn from `time` on, unless that is asked already or the last turn is no older than `flatTime`.
void AddRest(std::vector<Turn>& turns, float time, float flatTime) {
    if (!turns.empty()) {
        const Turn& last = turns.back();
        if (flatTime <= last.time || (!last.early && last.direction == KnobDirection::Still))
            return;
    }
    AddGrace(turns, time, kGraceBeforeRest);
    turns.push_back({time, KnobDirection::Still, false});
}

void AddTurns(std::vector<Turn>& turns, const Path& path, const Leg& leg) {
    const float startTime = path[leg.first].first;
    if (!turns.empty() && turns.back().direction != leg.direction)
        AddGrace(turns, startTime, leg.direction == KnobDirection::Still ? kGraceBeforeRest : kGraceBeforeTurn);

    // A curve needs no turn where it has hardly begun to move, or has all but arrived.
    const std::size_t movesFrom = SkipFlatPart(path, leg.first, leg.last);
    const std::size_t movesUntil = SkipFlatPart(path, leg.last, movesFrom);
    if (movesFrom != leg.first)
        AddRest(turns, startTime, path[movesFrom].first);
    if (turns.empty() || turns.back().early || turns.back().direction != leg.direction)
        turns.push_back({path[movesFrom].first, leg.direction, false});
    if (movesUntil != leg.last)
        AddRest(turns, path[movesUntil].first, path[movesUntil].first);
}

}  // namespace

const Turn* LaserPlan::FindTurn(float time) const {
    const auto found = std::find_if(turns.rbegin(), turns.rend(), [&](const Turn& turn) { return turn.time <= time; });
    return found != turns.rend() ? &*found : nullptr;
}

LaserPlan MakeLaserPlan(const Path& points) {
    LaserPlan plan;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (platform::NearlyEqual(points[i].first, points[i + 1].first))
            plan.slamTimes.push_back(points[i].first);
    }
    for (const Leg& leg : SplitIntoLegs(points))
        AddTurns(plan.turns, points, leg);
    plan.path = Interpolations::MakeLinearInterpolation(points);
    return plan;
}

}  // namespace Game
