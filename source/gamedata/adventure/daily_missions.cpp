/*
 * Builds the list of daily missions from one seed in the player's parameters, so that the same
 * seed gives the same list. The engine first draws five distinct rules from the table, then one
 * goal for each rule in slot order. Both steps share the engine, so the number and order of the
 * draws, the ranges and the order of the goals in a table all shape the result.
 */
#include <algorithm>
#include <span>

#include "gamedata/adventure/mission.h"
#include "gamedata/player/player_params.h"
#include "platform/math/random.h"

namespace PawletAdventure {
namespace {

using enum MissionKind;

struct Goal {
    int param;
    int target;
};

constexpr Goal kPlayResultGoals[] = {{2, 12}, {3, 8}, {4, 3}, {5, 1}};
constexpr Goal kGradeGoals[] = {{4, 12}, {5, 12}, {6, 12}, {7, 12}, {8, 10}, {9, 8}, {10, 5}};
constexpr Goal kNearGoals[] = {{10, 5}, {20, 6}, {30, 7}, {40, 8}, {50, 10}};
constexpr Goal kErrorGoals[] = {{5, 5}, {15, 7}, {25, 8}, {35, 10}};
constexpr Goal kOptionGoals[] = {{1, 2}, {2, 4}, {3, 2}, {4, 1}};

/// One of the goals is drawn; without any, a parameter of the range.
struct DailyRule {
    MissionKind kind;
    std::span<const Goal> goals;
    int target = 5;
    int lowestParam = 0;
    int highestParam = 0;
};

constexpr DailyRule kDailyRules[] = {
    {PlayResult, kPlayResultGoals},
    {BeatBestScore, {}, 6},
    {ClearWithGrade, kGradeGoals},
    {NearAtMost, kNearGoals},
    {ErrorAtMost, kErrorGoals},
    {PlayWithOption, kOptionGoals},
    {Genre, {}, 5, 0, 7},
    {Matching, {}, 6},
    {StrongestRadarAxis, {}, 5, 0, 5},
    {Contest, {}, 5, 1, 41},
    {Edition, {}, 5, 0, 5},
    {SkillAnalyzerMusic, {}, 5},
    {ExtraTrack, {}, 2},
    {SpinScreen, {}, 40},
    {MaxBpmAtLeast, {}, 5, 160, 210},
    {MinBpmAtMost, {}, 5, 130, 180},
    {BpmChanges, {}, 5},
    {BeginnerFolder, {}, 5},
};

std::vector<const DailyRule*> DrawRules(platform::RandomEngine& engine) {
    std::vector<const DailyRule*> rules;
    while (std::ssize(rules) < kMissionSlotCount) {
        // Music, TitleContains and ArtistContains (15 to 17) lie inside this range but have no
        // row, so such a draw is discarded, as is a repeated kind, and the loop draws again. It
        // can end because the table has 18 rows for 5 slots.
        const MissionKind kind{engine.Between(static_cast<int>(PlayResult), static_cast<int>(BeginnerFolder))};
        const DailyRule* rule = std::ranges::find(kDailyRules, kind, &DailyRule::kind);
        if (rule != std::end(kDailyRules) && std::ranges::count(rules, rule) == 0)
            rules.push_back(rule);
    }
    return rules;
}

// BeatBestScore has no goals and both bounds at 0, which gives {0, 6}; MaxBpmAtLeast draws a tempo
// between 160 and 210 and keeps the target 5.
Goal DrawGoal(platform::RandomEngine& engine, const DailyRule& rule) {
    if (!rule.goals.empty())
        return engine.Pick(rule.goals);
    // A fixed parameter must take nothing from the engine, or the later slots would change.
    const bool fixed = rule.lowestParam == rule.highestParam;
    return {fixed ? rule.lowestParam : engine.Between(rule.lowestParam, rule.highestParam), rule.target};
}

}  // namespace

std::vector<Mission> BuildDailyMissionList() {
    platform::RandomEngine engine(
        static_cast<std::uint32_t>(gamedata::GetPlayerParam(gamedata::Param::AdventureDailySeed)));
    std::vector<Mission> missions;
    for (const DailyRule* rule : DrawRules(engine)) {
        const Goal goal = DrawGoal(engine, *rule);
        missions.push_back({static_cast<int>(missions.size()), rule->kind, goal.param, goal.target, {}});
    }
    return missions;
}

}  // namespace PawletAdventure
