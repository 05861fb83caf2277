#pragma once

#include <cstdint>

#include "gamedata/credit_state.h"
#include "gamedata/gauge_type.h"

namespace gamedata {

// The stages of the running credit, and what its way of starting allows. Main thread only.

enum class StageType : std::uint32_t {
    First = 0,
    Second = 1,
    Third = 2,
    Final = 3,  ///< The last that the mode allows.
    Extra = 4,  ///< The game ends with it.
    Timed = 5,  ///< Any stage of premium time.
};

/// The stages that have been played in this credit.
int GetRecordedStageCount();

}  // namespace gamedata

gamedata::StageType GetStageType(int stageIndex);
/// Of the stage that was recorded last or, without `recorded`, of the one to come.
gamedata::StageType GetCurrentStageType(bool recorded);
int GetModeStageCount(gamedata::GameMode mode);

namespace gamedata {

/// A stage, as far as it decides whether the credit goes on after a crash.
struct StageTerms {
    GameMode gameMode = GameMode::Normal;
    StartType startType = StartType::Light;
    GaugeType gaugeType = GaugeType::Normal;
    bool lastStage = false;
    int stageIndex = 0;
    int failedTrackCount = 0;
    int musicId = 0;
    int chart = 0;
};

}  // namespace gamedata

/// Whether another stage follows whatever the result.
bool IsStageGuaranteed(const gamedata::StageTerms& stage);
/// The same for a chart as the next stage of this credit.
bool IsCurrentStageGuaranteed(gamedata::GaugeType gaugeType, int musicId, int chart);

/// Whether a start has the standard start's privileges: all but the light ones, and those too after a generator bonus.
bool IsListedStartType(gamedata::StartType start);
/// Whether the running battle or course is decided by EX score.
bool IsSpecialGaugeRule();
/// Whether this play may count an EX score.
bool IsExScoreRuleActive();
