#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gamedata/music/score_marks.h"

struct StageRecord;

// The bonus points that a stage earns, line by line. Main thread only.

/// An id with a count in its name is followed by those for two and three.
enum class ResultBonusId : std::uint32_t {
    Stage = 0,
    SpecialMusic = 1,
    AppealCard = 2,
    ShiningGrade = 3,
    OnlineMatching = 4,
    UltimateChain = 5,
    Perfect = 6,
    Saved1 = 7,
    CreatorMatching1 = 10,
    StaffMatching = 13,
    LocalMatching = 14,
    DramaticGauge = 15,
    BlasterStage = 16,
    BlasterMatching1 = 17,
    PremiumBlasterMatching1 = 20,
    ChampionMatching = 23,
    FinalistMatching = 24,
    ShiningComplete = 25,
    Vorlix = 26,
    ParadiseStart = 27,
    MegamixBattle = 28,
    ArenaBattle = 29,
    SingleBattle = 30,
};

struct ResultBonusEntry {
    ResultBonusId id;
    int value;         ///< 1 to 9999.
    std::string name;  ///< Decorated text.
};

struct ResultBonusList {
    static constexpr std::size_t kMostLines = 62;

    /// Leaves out a line without a value, or without room. An empty name is the id's own.
    void AddResultBonus(ResultBonusId id, std::int64_t value, std::string_view name = {});

    std::vector<ResultBonusEntry> lines;
    /// Packets that the lines pay besides their blocks; no line adds any.
    int packets = 0;
    int total = 0;  ///< The blocks: the sum of the lines' values.
};

/// Also counts saved players and dramatic clears in the player's statistics, so call it once for a stage.
ResultBonusList BuildResultBonusBreakdown(const StageRecord& stage, gamedata::ClearType previousClear,
                                          gamedata::ScoreGrade previousGrade);

namespace gamedata {

/// The partners who failed on the normal gauge while the player cleared.
int CountSavedPartners(const StageRecord& stage);

}  // namespace gamedata

const char* GetResultBonusName(ResultBonusId id);

/// For a level as the player sees it and a gauge of 0 to 1; at most 36.
float CalcStageBonusPoints(int level, gamedata::ScoreGrade grade, float gauge);

/// 0.5 to 1: how far a stage on a blaster gauge got, and how well.
float CalcBlasterStageRate(float progress, float gauge, std::uint32_t score);
