#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

// The achievements, from "/data/others/achievements.xml", and their conditions.

enum class ConditionKind : std::uint32_t {
    Never,
    Always,
    PlayedInPrefecture,
    GradeCount,
    MedalCount,
    ThreeStagesGrade,
    ThreeStagesMedal,
    LevelClearCount,
    MusicPlayed,
    MusicChartResult,
    PlayerParamAtLeast,
    CurrencyAtLeast,
    ContestFolderCleared,
    SkillLevelObtained,
    EditionPlayCount,
    ConsecutiveDays,
    ConsecutiveWeeks,
    PlaysInOneDay,
    SavedThreeAtOnce,
    MatchedWithFour,
    RegionGroupComplete,
    AllPrefectures,
    SpecialDay,
    RatingClass,
    TotalPlayDays,
    ParadisePlayCount,
    ParadiseGenreOnly,
    ParadiseMedal,
    ParadiseFasterMix,
    ParadiseSlowerMix,
    BlasterTargetCount,
    PhaseComplete,
    HexaEpisodeComplete,
    MegamixPlayCount,
    ArenaPlayCount,
    SkillLevelHigherVariant,
    AdventurePlayed,
    AdventureMapCleared,
    AdventureLaps,
    AdventureSquares,
    AdventureMissions,
};

struct ConditionRecord {
    ConditionKind kind = ConditionKind::Never;
    std::array<int, 4> params{};
};

namespace gamedata {

/// Where the conditions that count charts look.
enum class ConditionSource {
    ChartRecords,
    Tallies,  ///< The player's counters, as UpdatePlayerStatistics left them.
};

}  // namespace gamedata

bool EvaluateCondition(const ConditionRecord& condition,
                       gamedata::ConditionSource source = gamedata::ConditionSource::ChartRecords);

struct AchievementInfo {
    enum class Reward { Currency = 0, TitlePart = 1 };

    int id = 0;
    int grade = 0;  ///< The trophy, 0 to 2.
    Reward rewardKind = Reward::Currency;
    int rewardValue = 0;
    int previousId = 0;  ///< The step before in its series; 0 or its own id for none.
    ConditionRecord condition;
    std::string text;  ///< Empty for an id that the data leaves out.
};

namespace gamedata {

inline constexpr int kAchievementCount = 790;
/// From here on they are about the adventure map, and are tested again after it.
inline constexpr int kFirstLateAchievement = 762;

}  // namespace gamedata

/// By id. Any thread may read it.
std::span<const AchievementInfo> AchievementInfoTable();
const AchievementInfo* FindAchievementInfo(int id);

namespace gamedata {

class AvailableCharts;

/// Those from `firstId` on whose condition holds and that the player has not earned. It grants nothing. Charts that
/// are given are those that it counts, made since the records last changed.
std::vector<const AchievementInfo*> FindNewAchievements(ConditionSource source, int firstId = 0,
                                                        const AvailableCharts* charts = nullptr);

}  // namespace gamedata
