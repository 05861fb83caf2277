/*
 * Plans a walk over a map as a queue of segments and commits it in the same pass.
 * PawAdvMapProgress joins a map's record to the stored position and goal count; BuildMovePlan goes
 * through it one move at a time, cutting a segment at reward squares and at the goal of a loop
 * map. Since planning grants items and moves the stored position, a caller that needs the old
 * position or goal count must read it first.
 */
#include "scene/events/walk/move_plan.h"

#include <algorithm>

#include "gamedata/adventure/map_progress.h"

namespace PawletAdventure::TotalResult {

namespace {

constexpr std::uint32_t kItemCategory = MasuReward::kItemCategory;

}  // namespace

PawAdvMapProgress::PawAdvMapProgress(int mapId) : m_goalMasu(PawletAdventure::GetGoalMasu(mapId)) {
    if (MapTable().contains(mapId))
        m_map = MapTable().at(mapId);
}

std::string PawAdvMapProgress::GetWorldName() const {
    return m_map ? PawletAdventure::GetWorldName(m_map->worldId) : std::string();
}

bool PawAdvMapProgress::IsLoop() const {
    return m_map && IsLoopMap(m_map->id);
}

std::vector<MasuReward> PawAdvMapProgress::CollectRewards(int square, int lap,
                                                          const std::vector<std::uint32_t>& categories) const {
    std::vector<MasuReward> rewards;
    if (!m_map)
        return rewards;
    const auto [first, last] = m_map->masuRewards.equal_range(square);
    for (auto it = first; it != last; ++it) {
        const MasuReward& reward = it->second;
        const bool category = categories.empty() || std::ranges::find(categories, reward.category) != categories.end();
        // A lapOnly reward must match the lap: one with lap 2 is left out on lap 1 and returned on
        // lap 2.
        if (category && (!reward.lapOnly || reward.lap == static_cast<std::uint32_t>(lap)))
            rewards.push_back(reward);
    }
    return rewards;
}

int PawAdvMapProgress::GetNextRewardSquare(int square) const {
    if (!m_map)
        return square;
    const auto next = m_map->masuRewards.upper_bound(square);
    return next == m_map->masuRewards.end() ? square : next->first;
}

std::optional<PawAdvMapProgress::SquareRewards> PawAdvMapProgress::FindNextRewards(
    int square, int lap, const std::vector<std::uint32_t>& categories) const {
    // Searches again from the square just tried. GetNextRewardSquare gives back its argument when
    // nothing lies above, which ends the loop.
    for (int next = GetNextRewardSquare(square); next != square; next = GetNextRewardSquare(square)) {
        square = next;
        if (std::vector<MasuReward> rewards = CollectRewards(square, lap, categories); !rewards.empty())
            return SquareRewards{square, std::move(rewards)};
    }
    return std::nullopt;
}

int PawAdvMapProgress::GetPosition() const {
    const int id = GetId();
    return id >= 0 && id < kMapCount ? GetMapPosition(id) : 0;
}

int PawAdvMapProgress::GetGoalCount() const {
    return GetMapGoalCount(GetId());
}

void PawAdvMapProgress::SetPosition(int square) {
    AdvanceMapProgress(GetId(), static_cast<std::uint32_t>(std::max(square - GetPosition(), 0)));
}

int WalkStartSquare(const PawAdvMapProgress& map, int square) {
    return square > map.GetGoalMasu() ? 0 : square;
}

PawAdvMovePlan BuildMovePlan(PawAdvMapProgress& map, int startSquare, int moves) {
    PawAdvMovePlan plan;
    const int goal = map.GetGoalMasu();
    PawAdvMoveSegment segment{WalkStartSquare(map, startSquare), moves, map.GetGoalCount(), 0, {}, false};
    const auto wrapsAtGoal = [&] {
        return map.IsLoop() && HasRewardsLeft(map.GetId()) && segment.movesLeft != 0 && segment.square == goal;
    };
    for (int move = 0; move < moves; ++move) {
        ++segment.steps;
        const int square = segment.square + segment.steps;
        const std::vector<MasuReward> rewards = map.CollectRewards(square, segment.lap);
        if (rewards.empty()) {
            if (map.IsLoop() && HasRewardsLeft(map.GetId()) && segment.movesLeft != 0 && square == goal) {
                // On a loop map with goal 10, start 7, 5 moves and no rewards on the way, the
                // third move cuts a segment of 3 steps, and the other 2 moves go to a segment from
                // square 0. The position is stored before the goal count is read, so that the new
                // segment has the new lap.
                plan.push_back(segment);
                map.SetPosition(goal);
                segment.movesLeft -= segment.steps;
                segment = {0, segment.movesLeft, map.GetGoalCount(), 0, {}, false};
            }
        } else {
            plan.push_back(segment);
            segment.movesLeft -= segment.steps;
            segment.square = square;
            segment.steps = 0;
            for (const MasuReward& reward : rewards) {
                if (reward.category != kItemCategory)
                    continue;
                if (const std::optional<RewardItem> given = GrantRewardItem(reward.item)) {
                    // A copy, so that segment itself stays without a reward and can carry the walk
                    // on from this square.
                    PawAdvMoveSegment announcement = segment;
                    announcement.reward = {static_cast<std::uint32_t>(given->kind),
                                           static_cast<std::uint32_t>(given->id), given->param};
                    announcement.hasReward = true;
                    plan.push_back(announcement);
                }
            }
            // The moves are already deducted here, so a walk whose last move lands on a rewarded
            // goal stays there.
            if (wrapsAtGoal()) {
                map.SetPosition(goal);
                segment.square = 0;
                segment.lap = map.GetGoalCount();
            }
        }
        // With goal 10, start 8, 5 moves and a reward on the goal of a map that does not loop,
        // planning ends here with 3 moves left over.
        if (segment.square == goal)
            break;
    }
    // Pushed even with 0 steps, so that a plan has at least one segment; callers can take the
    // first without a check.
    plan.push_back(segment);
    map.SetPosition(segment.square + segment.steps);
    return plan;
}

}  // namespace PawletAdventure::TotalResult
