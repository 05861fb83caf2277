/*
 * Works out a stage's place in the credit and whether play goes on after it whatever the result.
 * Nothing is kept here: each answer is derived at the time of the call from the recorded results,
 * the running mode and the credit state, so it can change as soon as a stage is recorded. The
 * place of the stage to come feeds the guarantee check, which takes its terms as a plain struct
 * and can therefore also be asked about a stage that isn't being played.
 */
#include "gamedata/stage/stage_rules.h"

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/play_context.h"
#include "gamedata/player/player_info.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "platform/config.h"

namespace {

/// A standard start goes on after this many crashes.
constexpr int kForgivenCrashes = 2;
/// On the normal gauge, charts below this stored level never end a credit.
constexpr int kFirstRiskyLevel = 7;
constexpr int kExScoreSkillType = 1;

bool IsLightStart(gamedata::StartType start) {
    return start == gamedata::StartType::Light || start == gamedata::StartType::ArenaLight ||
           start == gamedata::StartType::SingleLight;
}

bool IsNormalStageGuaranteed(const gamedata::StageTerms& stage, const MusicInfoEntry& music) {
    // A standard start looks at the crash count alone: with a limit of 2, counts of 0 and 1 are
    // forgiven and 2 is not. The other starts need the generator bonus.
    const bool forgiven = stage.startType == gamedata::StartType::Standard ? stage.failedTrackCount < kForgivenCrashes
                                                                           : gamedata::GetCreditState().generatorBonus;
    if (forgiven || stage.stageIndex < 0)
        return true;
    if (stage.gaugeType == gamedata::GaugeType::Normal &&
        gamedata::GetChartLevel(music, stage.chart) < kFirstRiskyLevel)
        return true;
    // Past the gauge and level check, an exempt song still guarantees the stage, with one song
    // taken out of that exemption.
    return gamedata::IsLevelCapExempt(stage.musicId) && stage.musicId != gamedata::kParadiseMusicId;
}

}  // namespace

namespace gamedata {

int GetRecordedStageCount() {
    return GetStageResults().GetStageCount();
}

}  // namespace gamedata

gamedata::StageType GetStageType(int stageIndex) {
    // Tested first, so in premium time even a stage that ends the credit is Timed.
    if (CurrentGameMode() == gamedata::GameMode::PremiumTime)
        return gamedata::StageType::Timed;
    const CStageResultGameData& results = gamedata::GetStageResults();
    if (const StageRecord* stage = results.GetStage(stageIndex); stage && stage->endsCredit)
        return gamedata::StageType::Extra;
    // An index equal to the count is the stage to come. Index 0 is left out, so the opening stage
    // of a credit isn't taken for an extra one.
    if (stageIndex > 0 && stageIndex == results.GetStageCount() && !results.HasNextStage())
        return gamedata::StageType::Extra;
    // With three stages, indexes 0, 1 and 2 give First, Second and Final; in a tournament, index 0
    // is already Final. Negative indexes and those above 2 are Final as well, which keeps the cast
    // below within the numbered values.
    const bool numbered = stageIndex >= 0 && stageIndex <= static_cast<int>(gamedata::StageType::Third);
    if (!numbered || stageIndex == GetModeStageCount(CurrentGameMode()) - 1)
        return gamedata::StageType::Final;
    return static_cast<gamedata::StageType>(stageIndex);
}

gamedata::StageType GetCurrentStageType(bool recorded) {
    // With 2 stages recorded, `recorded` asks for index 1 and its absence for index 2.
    return GetStageType(gamedata::GetRecordedStageCount() - (recorded ? 1 : 0));
}

int GetModeStageCount(gamedata::GameMode mode) {
    // A tournament overrides the mode's own count, battles included.
    if (gamedata::GetOperationMode() == gamedata::OperationMode::Tournament)
        return 1;
    switch (mode) {
        case gamedata::GameMode::Normal:
        case gamedata::GameMode::Friend:
        case gamedata::GameMode::Reserved:
        case gamedata::GameMode::SkillAnalyzer:
        case gamedata::GameMode::Blaster:
        case gamedata::GameMode::PremiumTime: return 3;
        case gamedata::GameMode::ZudorizidiRuzurazo: return 2;
        case gamedata::GameMode::MegamixBattle: return 1;
        case gamedata::GameMode::ArenaBattle:
        case gamedata::GameMode::SingleBattle: return gamedata::GetPlayContext().GetBattleStageCount();
        default: return 0;
    }
}

bool IsStageGuaranteed(const gamedata::StageTerms& stage) {
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    if (stage.lastStage || stage.musicId == gamedata::kTutorialMusicId || !IsChartEntryAvailable(music, stage.chart))
        return false;
    if (stage.gameMode == gamedata::GameMode::Normal || stage.gameMode == gamedata::GameMode::Friend)
        return IsNormalStageGuaranteed(stage, *music);
    // The range follows the order of the enum: a mode inserted between these two becomes
    // guaranteed as well.
    return stage.gameMode >= gamedata::GameMode::Blaster && stage.gameMode <= gamedata::GameMode::SingleBattle;
}

bool IsCurrentStageGuaranteed(gamedata::GaugeType gaugeType, int musicId, int chart) {
    // Type and index both describe the stage to come, so ask before its result is recorded;
    // afterwards the answer is about the one behind it.
    const gamedata::StageType type = GetCurrentStageType(false);
    return IsStageGuaranteed({
        .gameMode = CurrentGameMode(),
        .startType = CurrentStartType(),
        .gaugeType = gaugeType,
        .lastStage = type == gamedata::StageType::Final || type == gamedata::StageType::Extra,
        .stageIndex = gamedata::GetRecordedStageCount(),
        .failedTrackCount = static_cast<int>(gamedata::GetCreditState().failedTrackCount),
        .musicId = musicId,
        .chart = chart,
    });
}

bool IsListedStartType(gamedata::StartType start) {
    return gamedata::GetCreditState().generatorBonus ||
           (start <= gamedata::StartType::SingleStandard && !IsLightStart(start));
}

bool IsSpecialGaugeRule() {
    return gamedata::GetPlayContext().IsExScoreBattle() ||
           (CurrentGameMode() == gamedata::GameMode::SkillAnalyzer &&
            gamedata::GetPlayerInfo().selectedCourseSkillType == kExScoreSkillType);
}

bool IsExScoreRuleActive() {
    // The special rule wins over both exclusions: a light start in an EX score battle still
    // counts.
    return IsSpecialGaugeRule() || (IsAppModeWLK() && CurrentGameMode() != gamedata::GameMode::MegamixBattle &&
                                    !IsLightStart(CurrentStartType()));
}
