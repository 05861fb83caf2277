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

bool IsLightStart(StartType start) {
    return start == StartType::Light || start == StartType::ArenaLight || start == StartType::SingleLight;
}

bool IsNormalStageGuaranteed(const StageTerms& stage, const MusicInfoEntry& music) {
    const bool forgiven = stage.startType == StartType::Standard ? stage.failedTrackCount < kForgivenCrashes
                                                                 : GetCreditState().generatorBonus;
    if (forgiven || stage.stageIndex < 0)
        return true;
    if (stage.gaugeType == GaugeType::Normal && GetChartLevel(music, stage.chart) < kFirstRiskyLevel)
        return true;
    return IsLevelCapExempt(stage.musicId) && stage.musicId != kParadiseMusicId;
}

}  // namespace

int GetRecordedStageCount() {
    return GetStageResults().GetStageCount();
}

StageType GetStageType(int stageIndex) {
    if (CurrentGameMode() == GameMode::PremiumTime)
        return StageType::Timed;
    const CStageResultGameData& results = GetStageResults();
    if (const StageRecord* stage = results.GetStage(stageIndex); stage && stage->endsCredit)
        return StageType::Extra;
    if (stageIndex > 0 && stageIndex == results.GetStageCount() && !results.HasNextStage())
        return StageType::Extra;
    const bool numbered = stageIndex >= 0 && stageIndex <= static_cast<int>(StageType::Third);
    if (!numbered || stageIndex == GetModeStageCount(CurrentGameMode()) - 1)
        return StageType::Final;
    return static_cast<StageType>(stageIndex);
}

StageType GetCurrentStageType(bool recorded) {
    return GetStageType(GetRecordedStageCount() - (recorded ? 1 : 0));
}

int GetModeStageCount(GameMode mode) {
    if (GetOperationMode() == OperationMode::Tournament)
        return 1;
    switch (mode) {
        case GameMode::Normal:
        case GameMode::Friend:
        case GameMode::Reserved:
        case GameMode::SkillAnalyzer:
        case GameMode::Blaster:
        case GameMode::PremiumTime: return 3;
        case GameMode::ZudorizidiRuzurazo: return 2;
        case GameMode::MegamixBattle: return 1;
        case GameMode::ArenaBattle:
        case GameMode::SingleBattle: return gamedata::GetPlayContext().GetBattleStageCount();
        default: return 0;
    }
}

bool IsStageGuaranteed(const StageTerms& stage) {
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    if (stage.lastStage || stage.musicId == kTutorialMusicId || !IsChartEntryAvailable(music, stage.chart))
        return false;
    if (stage.gameMode == GameMode::Normal || stage.gameMode == GameMode::Friend)
        return IsNormalStageGuaranteed(stage, *music);
    return stage.gameMode >= GameMode::Blaster && stage.gameMode <= GameMode::SingleBattle;
}

bool IsCurrentStageGuaranteed(GaugeType gaugeType, int musicId, int chart) {
    const StageType type = GetCurrentStageType(false);
    return IsStageGuaranteed({
        .gameMode = CurrentGameMode(),
        .startType = CurrentStartType(),
        .gaugeType = gaugeType,
        .lastStage = type == StageType::Final || type == StageType::Extra,
        .stageIndex = GetRecordedStageCount(),
        .failedTrackCount = static_cast<int>(GetCreditState().failedTrackCount),
        .musicId = musicId,
        .chart = chart,
    });
}

bool IsListedStartType(StartType start) {
    return GetCreditState().generatorBonus || (start <= StartType::SingleStandard && !IsLightStart(start));
}

bool IsSpecialGaugeRule() {
    return gamedata::GetPlayContext().IsExScoreBattle() ||
           (CurrentGameMode() == GameMode::SkillAnalyzer &&
            GetPlayerInfo().selectedCourseSkillType == kExScoreSkillType);
}

bool IsExScoreRuleActive() {
    return IsSpecialGaugeRule() ||
           (IsAppModeWLK() && CurrentGameMode() != GameMode::MegamixBattle && !IsLightStart(CurrentStartType()));
}
