#pragma once

#include <cstdint>
#include <map>

// What every cabinet of a match computes alike: the ranks, and how strong a computer opponent plays.
namespace Game {

struct MatchRank {
    std::int32_t rank = 0;
    std::int32_t gap = 0;  ///< the leader's lead over the next key; for the others, the distance to the next above

    bool operator==(const MatchRank&) const = default;
};

/// By host id. Equal keys share a rank, and the next rank counts them all: 1, 1, 3.
std::map<int, MatchRank> RankByKey(const std::map<int, std::int64_t>& keys);

/// A computer opponent's skill from its arena rank id; `level` is that of its chart.
float GetBotSkillOfArenaRank(int arenaRank, int level);

struct BotPlan {
    float accuracy = 0.0f;  ///< percent of the CRITICAL chips that are S-CRITICAL
    std::int32_t lowestTarget = 0;
    std::int32_t highestTarget = 0;
};

/// For a chart of `level` and a player of `skill`: a stronger player aims higher, and never below 8,500,000.
BotPlan PlanBot(float level, float skill);

}  // namespace Game
