#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/adventure/map_data.h"

// The walk of the total result, planned before it is shown: segments that stop on each square with a reward and
// begin a new lap after the goal of a loop map. Planning commits the walk: the rewards are granted and the position
// and goal count stored, so that what is shown only replays them. Main thread only.

namespace PawletAdventure::TotalResult {

struct PawAdvGrantedReward {
    std::uint32_t kind = 0;
    std::uint32_t id = 0;
    std::uint32_t param = 0;  ///< Of a track: the charts that were given.

    bool operator==(const PawAdvGrantedReward&) const = default;
};

struct PawAdvMoveSegment {
    int square = 0;     ///< Where it starts.
    int movesLeft = 0;  ///< At its start.
    int lap = 0;        ///< The goal count at its start.
    int steps = 0;      ///< 0 for a reward.
    PawAdvGrantedReward reward;
    bool hasReward = false;

    bool operator==(const PawAdvMoveSegment&) const = default;
};
using PawAdvMovePlan = std::deque<PawAdvMoveSegment>;

/// The walked map: its record, when the table has it, and its goal.
class PawAdvMapProgress {
public:
    PawAdvMapProgress() = default;
    explicit PawAdvMapProgress(int mapId);

    int GetId() const { return m_map ? m_map->id : kNoMap; }
    bool IsKnown() const { return m_map.has_value(); }
    int GetGoalMasu() const { return m_goalMasu; }
    const MapData* GetMap() const { return m_map ? &*m_map : nullptr; }
    std::string GetWorldName() const;
    bool IsLoop() const;
    /// Of a category in the set, or of any with an empty set, and not only for another lap.
    std::vector<MasuReward> CollectRewards(int square, int lap,
                                           const std::vector<std::uint32_t>& categories = {}) const;
    /// The next square above that holds a reward of any lap; the square itself when there is none.
    int GetNextRewardSquare(int square) const;
    struct SquareRewards {
        int square = 0;
        std::vector<MasuReward> rewards;
    };
    /// The first square above that holds rewards of the lap in one of the categories, with them.
    std::optional<SquareRewards> FindNextRewards(int square, int lap,
                                                 const std::vector<std::uint32_t>& categories) const;
    int GetPosition() const;
    int GetGoalCount() const;
    /// Never back; the goal counts a goal and wraps a loop map to 0.
    void SetPosition(int square);

private:
    std::optional<MapData> m_map;
    int m_goalMasu = 0;
};

/// Where a walk from the square begins: there, or at the start again when the square lies past the goal.
int WalkStartSquare(const PawAdvMapProgress& map, int square);
PawAdvMovePlan BuildMovePlan(PawAdvMapProgress& map, int startSquare, int moves);

}  // namespace PawletAdventure::TotalResult
