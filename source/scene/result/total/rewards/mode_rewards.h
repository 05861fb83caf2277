#pragma once

#include <vector>

#include "gamedata/battle/matching_mode.h"
#include "gamedata/credit_state.h"

namespace scene {

// The arena points that the end of a credit pays for the way it was played. Main thread only.

/// The arena's table of what each way of playing is worth; the arena's rules supply it.
class IModeRewards {
public:
    virtual ~IModeRewards() = default;
    /// Whether the arena pays its rewards now.
    virtual bool IsRewardOpen() const = 0;
    /// Adds the reward of that row, 0 to 17, to the player's shop points; false for another row.
    virtual bool AddModeRewardPoints(int index) = 0;
};

/// Without a table nothing is paid.
void SetModeRewards(IModeRewards* rewards);

/// The rows that a credit earns: one by its start type, and in a battle one more by the battle's kind.
std::vector<int> GetModeRewardRows(gamedata::StartType start, gamedata::GameMode mode, ArenaMatchingMode kind);
/// Pays the rows of this credit when the arena pays and the player is online or the test mode runs; then starts the
/// arena's new season on the player's counts.
void PayModeRewards();

}  // namespace scene
