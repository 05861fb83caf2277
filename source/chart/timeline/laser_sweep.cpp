/*
 * Merges the two lasers into one line that follows the more deflected one, then cuts it into
 * timeline records with knob values. Both lasers are first expressed as deflection from rest, so
 * that they can be compared directly. FindSwitchPoints samples them tick by tick to see where the
 * lead changes, and MergeAtSwitchPoints stitches the original nodes together at those ticks.
 * BuildLaserSweep sorts the result, drops repeated nodes and converts ticks to samples.
 */
#include "chart/timeline/laser_sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "chart/timing/chart_maps.h"
#include "chart/timing/timing.h"

namespace NYLTYPES {
namespace {

// Serves both as the least lead that can cause a switch and as the tolerance for treating two
// nodes on one tick as repeats.
constexpr float kSameDeflection = 0.000001f;
constexpr float kFullDeflection = 127.0f;

enum Side : size_t { kLeft, kRight };

struct Node {
    int32_t tick = 0;
    float value = 0.0f;
    int32_t effect = 0;
    // Switch points keep this default, so the merged line carries on from them instead of breaking
    // off.
    LaserPointKind kind = LaserPointKind::Inner;
};

using Nodes = std::vector<Node>;
using BothLasers = std::array<Nodes, 2>;

/// The tick from which `side` is deflected further than the other laser.
struct SwitchPoint {
    Side side;
    Node node;
};

struct TickSample {
    float value = 0.0f;
    int32_t effect = 0;
};

Nodes NodesOf(const TrackLane& track) {
    Nodes nodes;
    for (const LaserPoint& point : track.lasers) {
        // Ticks become array sizes and indexes in SamplePerTick, so nodes out of range must go
        // before that.
        if (IsTickInRange(point.pos.absTick))
            nodes.push_back({point.pos.absTick, point.value, point.effect, point.pointKind});
    }
    return nodes;
}

/// The right laser rests at the right edge, so its deflection is measured from there.
Nodes Mirrored(Nodes nodes) {
    for (Node& node : nodes)
        node.value = 1.0f - node.value;
    return nodes;
}

// Interpolates between neighbouring nodes. From 0 at tick 0 to 1 at tick 4, tick 2 gets 2 * 1 *
// 0.25 = 0.5. Ticks without a laser stay at 0 and so count as rest. `tickCount` must be greater
// than the tick of every node.
std::vector<TickSample> SamplePerTick(const Nodes& nodes, size_t tickCount) {
    std::vector<TickSample> samples(tickCount);
    // Only a laser that runs over the same ticks again and again can use this up.
    int64_t ticksLeft = kMaxAbsTick;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        const Node& from = nodes[i];
        const Node& to = nodes[i + 1];
        // Between the end of one laser and the start of the next there is nothing to sample.
        if (from.kind == LaserPointKind::Last)
            continue;
        for (int32_t tick = from.tick; tick < to.tick && ticksLeft > 0; ++tick, --ticksLeft) {
            const float perTick = 1.0f / static_cast<float>(to.tick - from.tick);
            const float value = static_cast<float>(tick - from.tick) * (to.value - from.value) * perTick + from.value;
            samples[tick] = {value, from.effect};
        }
        // The loop stops short of `to.tick`, so a laser's final tick has to be filled in here. If
        // the laser ends in a jump within one tick, the value before the jump is used.
        if (to.kind == LaserPointKind::Last)
            samples[to.tick].value = from.tick == to.tick ? from.value : to.value;
    }
    return samples;
}

// If left falls from 0.8 to 0 while right rises from 0 to 0.8 over ticks 0 to 8, they meet at tick
// 4. The result is a switch to left at tick 0 and one to right at tick 5, with value 0.5.
std::vector<SwitchPoint> FindSwitchPoints(const BothLasers& deflections) {
    int32_t tickCount = 0;
    for (const Nodes& nodes : deflections) {
        for (const Node& node : nodes)
            tickCount = std::max(tickCount, node.tick + 1);
    }
    const std::array samples = {SamplePerTick(deflections[kLeft], tickCount),
                                SamplePerTick(deflections[kRight], tickCount)};

    std::vector<SwitchPoint> switches;
    for (int32_t tick = 0; tick < tickCount; ++tick) {
        const float lead = samples[kLeft][tick].value - samples[kRight][tick].value;
        const Side side = lead > 0.0f ? kLeft : kRight;
        // Near ties never switch, so the current side keeps the lead until the other is clearly
        // ahead.
        if (std::abs(lead) > kSameDeflection && (switches.empty() || switches.back().side != side))
            switches.push_back({side, {tick, samples[side][tick].value, samples[side][tick].effect}});
    }
    return switches;
}

// Needs at least one switch, because the last one decides which laser finishes the line. The
// cursors are views into `deflections` and only move forward, so each node is taken at most once.
Nodes MergeAtSwitchPoints(const BothLasers& deflections, std::span<const SwitchPoint> switches) {
    std::array<std::span<const Node>, 2> cursors = {deflections[kLeft], deflections[kRight]};
    const auto take = [](std::span<const Node>& cursor) {
        const Node node = cursor.front();
        cursor = cursor.subspan(1);
        return node;
    };

    Nodes line;
    for (const SwitchPoint& point : switches) {
        auto& incoming = cursors[point.side];
        auto& outgoing = cursors[point.side == kLeft ? kRight : kLeft];
        while (!outgoing.empty() && outgoing.front().tick <= point.node.tick) {
            const Node node = take(outgoing);
            line.push_back(node);
            // Keeps the end of the incoming laser when it falls on the tick where the outgoing one
            // starts; the loop below would discard it.
            if (node.kind == LaserPointKind::First && !incoming.empty() &&
                incoming.front().kind == LaserPointKind::Last && incoming.front().tick == node.tick)
                line.push_back(take(incoming));
        }
        // Up to this tick the other laser was being followed, so these nodes are not part of the
        // line.
        while (!incoming.empty() && incoming.front().tick <= point.node.tick)
            take(incoming);
        line.push_back(point.node);
    }
    const auto rest = cursors[switches.back().side];
    line.insert(line.end(), rest.begin(), rest.end());
    return line;
}

Nodes MergeLasers(const NylData& chart) {
    BothLasers deflections = {NodesOf(chart.tracks[kTrackLeftLaser]),
                              Mirrored(NodesOf(chart.tracks[kTrackRightLaser]))};
    const std::vector<SwitchPoint> switches = FindSwitchPoints(deflections);
    if (!switches.empty())
        return MergeAtSwitchPoints(deflections, switches);

    // The lasers are deflected alike throughout (twins that mirror each other, or lasers at rest): both lines are one,
    // and the right one's repeats of the left one's nodes go when the line is cleaned. Taken as written, the right
    // laser's resting edge would read as full deflection and every turn of the twins as a slam.
    Nodes& line = deflections[kLeft];
    line.insert(line.end(), deflections[kRight].begin(), deflections[kRight].end());
    // `line` is a reference, so without the move the vector would be copied.
    return std::move(line);
}

void SortTrackRecordsByTick(Nodes& nodes) {
    // Stability matters: two nodes on one tick form a jump, and their order gives its direction.
    std::ranges::stable_sort(nodes, {}, &Node::tick);
}

int32_t KnobValueOf(const Node& node) {
    // Adding 0.5 before truncating rounds to the nearest step: 0.5 becomes 63.5 + 0.5 = 64, and 1
    // becomes 127.
    return TruncateToInt(node.value * kFullDeflection + 0.5f);
}

}  // namespace

std::vector<TimelineRecord> BuildLaserSweep(const NylData& chart) {
    Nodes line = MergeLasers(chart);
    SortTrackRecordsByTick(line);
    // Only neighbours are compared, hence the sort before it. The first of a group of repeats
    // stays, with its kind and effect, while a jump survives because its values differ.
    const auto repeats = std::unique(line.begin(), line.end(), [](const Node& a, const Node& b) {
        return a.tick == b.tick && std::abs(a.value - b.value) <= kSameDeflection;
    });
    line.erase(repeats, line.end());

    const TempoMap tempos(chart);
    std::vector<TimelineRecord> sweep;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Node& from = line[i];
        const Node& to = line[i + 1];
        // No piece leads on from the end of a laser, which leaves the gap before the next one
        // empty.
        if (from.kind != LaserPointKind::Last) {
            sweep.push_back({TimelineSampleOf(tempos.TimeMsAt(from.tick)), TimelineSampleOf(tempos.TimeMsAt(to.tick)),
                             KnobValueOf(from), KnobValueOf(to), from.effect});
        }
    }
    return sweep;
}

uint32_t TimelineSampleOf(float timeMs) {
    // Negative values are raised to 0 before the cast, which would otherwise turn them into huge
    // unsigned positions.
    return static_cast<uint32_t>(std::max(SampleIndexOf(timeMs), 0));
}

}  // namespace NYLTYPES
