/*
 * Ranks the hosts of a match by their keys, and turns a chart level and a skill into a computer
 * opponent's accuracy and score targets. The results depend on the arguments and the constants
 * here alone, so equal input gives equal plans.
 */
#include "game/world/match/match_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace Game {
namespace {

/// By arena rank id 1 to 25. Rank 21, the first season's single top rank, plays as rank 24.
constexpr std::array<float, 25> kArenaRankSkills = {12.0f,  12.5f, 13.0f, 13.5f, 14.0f, 14.5f, 15.0f, 15.5f, 16.0f,
                                                    16.5f,  17.0f, 17.5f, 18.0f, 18.4f, 18.8f, 19.2f, 19.6f, 20.0f,
                                                    20.75f, 21.5f, 23.0f, 22.0f, 22.5f, 23.0f, 23.5f};
constexpr float kSkillAboveTheTable = 10.0f;
constexpr float kLowestUnrankedSkill = 1.0f;

constexpr float kEasyMargin = 1.5f;
constexpr float kAccuracyPerLevel = 10.0f;
constexpr float kEasyAccuracy = 50.0f;
constexpr float kLowestAccuracy = 20.0f;
constexpr float kFullAccuracy = 100.0f;

constexpr float kHeadroom = 2.0f;
constexpr std::int32_t kMiddleTarget = 9'500'000;
constexpr std::int32_t kLowestTarget = 8'500'000;
constexpr std::int32_t kHighestTarget = 10'000'000;
constexpr float kLossPerLevel = 300'000.0f;
constexpr float kGainPerLevel = 100'000.0f;

// At level == reach the target is 9,500,000. Two levels above reach cost 600,000, giving
// 8,900,000; two below add 200,000, giving 9,700,000.
std::int32_t TargetFor(float level, float reach) {
    if (level >= reach)
        return std::max(kMiddleTarget - static_cast<std::int32_t>((level - reach) * kLossPerLevel), kLowestTarget);
    return std::min(kMiddleTarget + static_cast<std::int32_t>((reach - level) * kGainPerLevel), kHighestTarget);
}

}  // namespace

std::map<int, MatchRank> RankByKey(const std::map<int, std::int64_t>& keys) {
    // Sorted from the highest key down, with hosts of equal keys in one group.
    std::map<std::int64_t, std::vector<int>, std::greater<>> groups;
    for (const auto& [host, key] : keys)
        groups[key].push_back(host);

    std::map<int, MatchRank> ranks;
    std::int32_t rank = 1;
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        const auto next = std::next(group);
        std::int64_t gap = 0;
        // A sole leader gets its lead, a shared first place or a lone group 0. Keys 100 and 80
        // give gaps 20 and -20: below the top the gap is negative.
        if (group == groups.begin())
            gap = group->second.size() == 1 && next != groups.end() ? group->first - next->first : 0;
        else
            gap = group->first - std::prev(group)->first;
        for (const int host : group->second)
            ranks[host] = {rank, static_cast<std::int32_t>(gap)};
        rank += static_cast<std::int32_t>(group->second.size());
    }
    return ranks;
}

// Ranks of 0 or less take the chart's level less one, at least 1; ids past the table get a fixed
// skill.
float GetBotSkillOfArenaRank(int arenaRank, int level) {
    if (arenaRank <= 0)
        return std::max(static_cast<float>(level) - 1.0f, kLowestUnrankedSkill);
    if (arenaRank > static_cast<int>(kArenaRankSkills.size()))
        return kSkillAboveTheTable;
    return kArenaRankSkills[arenaRank - 1];
}

BotPlan PlanBot(float level, float skill) {
    const float comfortable = skill - kEasyMargin;
    BotPlan plan;
    // Both branches meet at 50 percent. With skill 18 the comfortable level is 16.5: level 18
    // gives 50 - 15 = 35, level 15 gives 100 - 50 / 4 = 87.5.
    if (level >= comfortable)
        plan.accuracy = std::max(kEasyAccuracy - (level - comfortable) * kAccuracyPerLevel, kLowestAccuracy);
    else
        plan.accuracy = kFullAccuracy - kEasyAccuracy / ((comfortable - level) * 2.0f + 1.0f);
    const float middle = (level + skill) / 2.0f;
    // The middle passes skill + 2 once the level is over skill + 4; the maximum then keeps the
    // highest target from falling below the lowest.
    const float high = std::max(skill + kHeadroom, middle);
    plan.highestTarget = TargetFor(level, high);
    plan.lowestTarget = TargetFor(level, middle);
    return plan;
}

}  // namespace Game
