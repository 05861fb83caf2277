#include "app/flows/main_flow_map.h"

#include <utility>

#include "app/flows/flow_preparation.h"
#include "framework/test_mode.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/stage/extra_stage.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"
#include "network/reports/cabinet_status.h"
#include "network/reports/play_reports.h"
#include "network/reports/statistics.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "scene/boot/network_confirm_scene.h"
#include "ui/overlays/notice_ticker.h"

namespace {

SceneId GetSelectSceneOfMode() {
    switch (CurrentGameMode()) {
        case GameMode::MegamixBattle:
        case GameMode::ArenaBattle:
        case GameMode::SingleBattle: return SceneId::ArenaMatchMake;
        case GameMode::SkillAnalyzer: return SceneId::SkillLevelSelect;
        default: return SceneId::MusicSelect;
    }
}

NextScene EndCredit() {
    ++network::GetCabinetCounters().endedPlays;
    return {SceneId::TotalResult};
}

NextScene LeavePlayer() {
    return {GetPlayerInfo().hasCard ? SceneId::CardOut : SceneId::GameOver};
}

/// A member visits the station after the play when the service has opened its card gacha.
NextScene AfterTotalResult() {
    if (GetPlayerInfo().hasCard && IsEventEnabled(EventSwitchId::APICAGACHADRAW))
        return {SceneId::Station};
    return LeavePlayer();
}

NextScene BackToAttract() {
    EnterPhase(ApplicationPhase::Warning);
    return {SceneId::TitleDemoFlow};
}

NextScene AfterCardEntry(const SceneValue& wantsTutorial) {
    const GameMode mode = CurrentGameMode();
    CountPlayStart(CurrentStartType(), mode);
    if (mode == GameMode::Normal)
        CountUpCoinStatistic(network::CoinStatistic::OnlineMode);
    else if (mode == GameMode::Friend)
        CountUpCoinStatistic(network::CoinStatistic::LocalMode);
    else if (mode == GameMode::SkillAnalyzer)
        CountUpCoinStatistic(network::CoinStatistic::SkillMode);

    if (mode == GameMode::Reserved || mode > GameMode::SingleBattle) {
        ReleaseFrozenCard();
        return BackToAttract();
    }
    return {static_cast<std::uint8_t>(wantsTutorial.AsNumber()) != 0 ? SceneId::Tutorial : GetSelectSceneOfMode()};
}

/// The stage that follows a result without a selection.
std::optional<GameMusicData> TakeFixedNextStage() {
    const CStageResultGameData& stages = GetStageResults();
    if (const auto arena = GetBattleProgressData()->GetArenaProgress(); arena->GetCurrentStageMusic())
        return arena->GetCurrentStageMusicData();
    if (stages.IsCourseContinuing())
        return PrepareStagePlayData(stages.GetStageCount());
    if (const StageRecord* last = stages.GetLastStage(); std::exchange(IsExtraStagePending(), false) && last)
        return MakeNextStageData({last->musicId, last->difficulty});
    return std::nullopt;
}

NextScene AfterResult(const SceneValue& result) {
    if (const std::optional<GameMusicData> stage = TakeFixedNextStage())
        return {SceneId::Game, SceneValue::Of(*stage)};
    if (GetStageResults().HasNextStage() || GetStageResults().CanGrantExtraTrack())
        return {SceneId::MusicSelect, result};
    return EndCredit();
}

}  // namespace

NextScene GetNextMainScene(SceneId finished, const SceneValue& result) {
    using enum SceneId;
    if (TestModeState& testMode = GetTestModeState(); testMode.requested && testMode.switchEnabled) {
        testMode.requested = false;
        return {TestModeFlow};
    }
    switch (finished) {
        case OnlineUpdate: return {ConfigVersionCheck};
        case TestModeFlow:
            CountUpCoinStatistic(network::CoinStatistic::GameMode);
            EnterServicePhase();
            return {NetworkConfirm};
        case TitleDemoFlow: return {CardEntry};
        case GameOver: return BackToAttract();
        case NetworkConfirm: {
            const auto answer = result.As<TermsAnswer>();
            return {!answer || answer->accepted ? OnlineUpdate : TestModeFlow};
        }
        case ConfigVersionCheck: return {TitleDemoFlow};
        case Result: return AfterResult(result);
        case TotalResult: GraphicUtility::ReleaseIfsFromLevel(kIfsGroupScene); return AfterTotalResult();
        case MusicSelect:
        case SkillLevelSelect:
            if (!result)
                return EndCredit();
            return {CurrentGameMode() == GameMode::MegamixBattle ? MegamixBattle : Game, result};
        case CardEntry: return AfterCardEntry(result);
        case CardOut:
            if (GetCreditState().continuePlay)
                return {CardEntry};
            ReleaseFrozenCard();
            return {GameOver};
        case Station: return LeavePlayer();
        case Tutorial: return {GetSelectSceneOfMode(), result};
        case Game:
        case MegamixBattle: return {result.AsSceneId() == MusicSelect ? MusicSelect : Result, result};
        case ArenaMatchMake: return {MusicSelect, result};
        default: return {TestModeFlow};
    }
}
