/*
 * Decides on which lane or side each note of a chart is played. Setup fills tables for the whole
 * chart by shuffling and mirroring, while SetupPerNote also draws a place for each button note and
 * laser, keeps clear of what is already there where it can, and records the move by id. The
 * lookups try the recorded move first and fall back on the tables. The draws come from a seeded
 * engine, so changing their order or number changes the result for a given seed.
 */
#include "game/core/playback/lane_converter.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "chart/model/fumen_data.h"
#include "platform/math/numbers.h"
#include "platform/math/random.h"

namespace Game {
namespace {

/// S-RANDOM prefers a lane on which nothing comes within this many seconds.
constexpr float kComfortMargin = 0.075f;

// An index outside the table comes back unchanged.
std::int32_t LookUp(std::span<const std::int32_t> table, std::int32_t index) {
    return InRange(index, 0, static_cast<std::int32_t>(table.size())) ? table[index] : index;
}

/// Deals the lanes `first` to `last` out among themselves.
void Shuffle(std::span<std::int32_t> table, std::int32_t first, std::int32_t last, platform::RandomEngine& random) {
    std::vector<std::int32_t> pool(last - first + 1);
    std::iota(pool.begin(), pool.end(), first);
    // Each pick leaves the pool, so no lane is dealt twice and the range stays a permutation. Four
    // lanes draw from pools of 4, 3, 2 and 1.
    for (std::int32_t lane = first; lane <= last; ++lane) {
        const auto picked = pool.begin() + random.Below(static_cast<std::uint32_t>(pool.size()));
        table[lane] = *picked;
        pool.erase(picked);
    }
}

/// One of the lanes or sides 1 to `last` that is free; empty, without a draw, when none is.
template <class IsFree>
std::optional<std::int32_t> PickFree(std::int32_t last, platform::RandomEngine& random, IsFree isFree) {
    std::vector<std::int32_t> candidates;
    for (std::int32_t number = 1; number <= last; ++number) {
        if (isFree(number))
            candidates.push_back(number);
    }
    return candidates.empty() ? std::nullopt : std::optional(random.Pick(candidates));
}

// Tries for a lane with the comfort margin, then for one that is merely free. If both fail, the
// note keeps its chart lane, clamped to the table, and the clash is accepted. Lane 0 is never
// drawn and can only come from that fallback.
template <class IsFreeWithMargin>
std::int32_t PickLane(std::int32_t chartLane, platform::RandomEngine& random, IsFreeWithMargin isFree) {
    for (const float margin : {kComfortMargin, 0.0f}) {
        if (const auto lane = PickFree(kLaneFxR, random, [&](std::int32_t number) { return isFree(number, margin); }))
            return *lane;
    }
    return std::clamp(chartLane, 0, kLaneFxR);
}

// Touching counts as overlapping: beside a range from 1.0 to 2.0, a span that starts at 2.0 is
// refused even without a margin. With 0.075, one from 2.05 is refused too, and one from 2.1 is
// not.
bool Overlaps(const std::vector<TimeRange>& taken, TimeRange span, float margin) {
    return std::ranges::any_of(taken, [&](const TimeRange& other) {
        return other.start - margin <= span.end && other.end + margin >= span.start;
    });
}

bool Covers(const TimeRange& taken, float time, float margin) {
    // Nearly equal times count as covered, so rounding cannot put a chip on the very moment a hold
    // ends.
    const auto isNoLater = [](float a, float b) { return a <= b || platform::NearlyEqual(a, b); };
    return isNoLater(taken.start - margin, time) && isNoLater(time, taken.end + margin);
}

}  // namespace

void LaneConverter::Setup(std::uint32_t seed, bool random, bool mirror) {
    Reset();
    if (random) {
        platform::RandomEngine engine(seed);
        ShuffleButtonLanes(engine);
        Shuffle(m_lanes, kLaneFxL, kLaneFxR, engine);
        // RANDOM never leaves the whole chart as it was.
        if (std::ranges::is_sorted(m_lanes)) {
            std::swap(m_lanes[kLaneFxL], m_lanes[kLaneFxR]);
            ShuffleButtonLanes(engine);
        }
    }
    if (mirror)
        Mirror();
}

void LaneConverter::SetupPerNote(const IFumenData* chart, std::uint32_t seed, bool mirror) {
    // The tables must be ready first, since each drawn lane or side passes through them when its
    // move is stored.
    Setup(seed, false, mirror);
    if (!chart)
        return;
    platform::RandomEngine engine(seed);
    AssignButtonNotes(*chart, engine);
    AssignLasers(*chart, engine);
}

void LaneConverter::ShuffleButtonLanes(platform::RandomEngine& random) {
    Shuffle(m_lanes, kLaneBtA, kLaneBtD, random);
}

// Swaps the entries that the chart lanes look up. After a shuffle, a note of lane A therefore goes
// where those of lane D would have gone.
void LaneConverter::Mirror() {
    std::swap(m_lanes[kLaneBtA], m_lanes[kLaneBtD]);
    std::swap(m_lanes[kLaneBtB], m_lanes[kLaneBtC]);
    std::swap(m_lanes[kLaneFxL], m_lanes[kLaneFxR]);
    std::swap(m_sides[kSideLeft], m_sides[kSideRight]);
}

void LaneConverter::AssignButtonNotes(const IFumenData& chart, platform::RandomEngine& random) {
    std::array<std::vector<TimeRange>, kLaneFxR + 1> holds;
    // Holds are placed before the chips, so that each chip can be checked against all of them.
    for (const LongButtonNoteInfo& note : chart.GetLongButtonNotes()) {
        const std::int32_t lane = PickLane(note.lane, random, [&](std::int32_t candidate, float margin) {
            return !Overlaps(holds[candidate], {note.startTime, note.endTime}, margin);
        });
        // The move stores the lane after the mirror, while `holds` is indexed by the lane before
        // it. The mirror is one to one, so the clashes are the same either way.
        m_noteMoves[note.id] = {note.lane, m_lanes[lane]};
        // The start is stored early, which keeps the approach to a hold clear even when the margin
        // is 0: a hold from 5.0 blocks its lane from 4.925, and from 4.85 with the comfort margin.
        holds[lane].push_back({note.startTime - kComfortMargin, note.endTime});
    }

    // Chips come in time order, so only the last one of a lane can be in the way.
    std::array<std::optional<TimeRange>, kLaneFxR + 1> lastChip;
    for (const ButtonNoteInfo& chip : chart.GetButtonNotes()) {
        const std::int32_t lane = PickLane(chip.lane, random, [&](std::int32_t candidate, float margin) {
            const auto covers = [&](const TimeRange& taken) { return Covers(taken, chip.time, margin); };
            return !(lastChip[candidate] && covers(*lastChip[candidate])) &&
                   std::ranges::none_of(holds[candidate], covers);
        });
        m_noteMoves[chip.id] = {chip.lane, m_lanes[lane]};
        lastChip[lane] = {chip.time, chip.time};
    }
}

void LaneConverter::AssignLasers(const IFumenData& chart, platform::RandomEngine& random) {
    std::array<std::vector<TimeRange>, kSideRight + 1> taken;
    for (const TumamiInfo& laser : chart.GetTumamiNotes()) {
        const TimeRange span{laser.points.front().time, laser.points.back().time};
        const auto isFree = [&](std::int32_t candidate) { return !Overlaps(taken[candidate], span, 0.0f); };
        // When no side is free the laser stays on its chart side, clamped, even though it overlaps
        // another there.
        const std::int32_t side = PickFree(kSideRight, random, isFree).value_or(std::clamp(laser.side, 0, kSideRight));
        m_laserMoves[laser.id] = {laser.side, m_sides[side]};
        taken[side].push_back(span);
    }
}

std::int32_t LaneConverter::GetLane(ObjectId noteId, std::int32_t chartLane) const {
    const auto move = m_noteMoves.find(noteId);
    return move != m_noteMoves.end() ? move->second.to : LookUp(m_lanes, chartLane);
}

std::int32_t LaneConverter::GetSide(ObjectId laserId, std::int32_t chartSide) const {
    const auto move = m_laserMoves.find(laserId);
    return move != m_laserMoves.end() ? move->second.to : LookUp(m_sides, chartSide);
}

std::int32_t LaneConverter::GetChartLane(ObjectId noteId, std::int32_t playedLane) const {
    if (const auto move = m_noteMoves.find(noteId); move != m_noteMoves.end())
        return move->second.from;
    // Searches the table backwards: if entry 2 holds 4, played lane 4 gives chart lane 2. The
    // entries are distinct, so there is one match at most.
    const auto entry = std::ranges::find(m_lanes, playedLane);
    return entry != m_lanes.end() ? static_cast<std::int32_t>(entry - m_lanes.begin()) : playedLane;
}

bool LaneConverter::IsLaserSwapped(std::optional<ObjectId> laserId) const {
    const auto move = laserId ? m_laserMoves.find(*laserId) : m_laserMoves.end();
    // Without an id, or for a laser with no recorded move, the answer is whether the whole chart
    // is mirrored.
    return move != m_laserMoves.end() ? move->second.from != move->second.to : m_sides[kSideLeft] == kSideRight;
}

}  // namespace Game
