/*
 * Decides which child of the main flow comes after the one that has just finished, and with which
 * parameter. GetNextMainScene is the way in: a pending request for the test mode wins, and
 * otherwise it switches on the finished scene and leaves the steps with a choice to the helpers
 * above it. These read shared game data such as the mode, the player, the stage results and the
 * battle progress, and some also change it: counters go up, pending flags are taken, the frozen
 * card is released. A call is therefore a step of the flow and not a query, and must be made once
 * for a finished scene.
 */
#include "app/flows/main_flow_map.h"

#include <utility>

#include "app/flows/flow_preparation.h"
#include "framework/test_mode.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/extra_stage.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"
#include "network/reports/cabinet_status.h"
#include "network/reports/play_reports.h"
#include "network/reports/statistics.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "scene/boot/network_confirm_scene.h"
#include "ui/overlays/notice_ticker.h"

namespace {

// The three battle modes meet in ArenaMatchMake first, and the map then sends them on to
// MusicSelect. Modes without a case of their own, such as Normal and Friend, go there directly.
framework::SceneId GetSelectSceneOfMode() {
    switch (CurrentGameMode()) {
        case gamedata::GameMode::MegamixBattle:
        case gamedata::GameMode::ArenaBattle:
        case gamedata::GameMode::SingleBattle: return framework::SceneId::ArenaMatchMake;
        case gamedata::GameMode::SkillAnalyzer: return framework::SceneId::SkillLevelSelect;
        default: return framework::SceneId::MusicSelect;
    }
}

app::NextScene EndCredit() {
    // Both ways to the end of a credit, a selection without a result and a result without a next
    // stage, pass here, so the play is counted once.
    ++network::GetCabinetCounters().endedPlays;
    return {framework::SceneId::TotalResult};
}

app::NextScene LeavePlayer() {
    return {gamedata::GetPlayerInfo().hasCard ? framework::SceneId::CardOut : framework::SceneId::GameOver};
}

/// A member visits the station after the play when the service has opened its card gacha.
app::NextScene AfterTotalResult() {
    if (gamedata::GetPlayerInfo().hasCard && IsEventEnabled(EventSwitchId::APICAGACHADRAW))
        return {framework::SceneId::Station};
    return LeavePlayer();
}

app::NextScene BackToAttract() {
    ui::EnterPhase(ApplicationPhase::Warning);
    return {framework::SceneId::TitleDemoFlow};
}

app::NextScene AfterCardEntry(const framework::SceneValue& wantsTutorial) {
    const gamedata::GameMode mode = CurrentGameMode();
    // Counted before the mode is checked, so an entry that is turned back below is passed on as a
    // start too.
    CountPlayStart(CurrentStartType(), mode);
    if (mode == gamedata::GameMode::Normal)
        CountUpCoinStatistic(network::CoinStatistic::OnlineMode);
    else if (mode == gamedata::GameMode::Friend)
        CountUpCoinStatistic(network::CoinStatistic::LocalMode);
    else if (mode == gamedata::GameMode::SkillAnalyzer)
        CountUpCoinStatistic(network::CoinStatistic::SkillMode);

    // The comparison relies on SingleBattle being the last playable value: a mode added behind it
    // in the enumeration would be turned back here.
    if (mode == gamedata::GameMode::Reserved || mode > gamedata::GameMode::SingleBattle) {
        // This way does not pass CardOut, whose step otherwise releases the card.
        app::ReleaseFrozenCard();
        return BackToAttract();
    }
    return {static_cast<std::uint8_t>(wantsTutorial.AsNumber()) != 0 ? framework::SceneId::Tutorial
                                                                     : GetSelectSceneOfMode()};
}

/// The stage that follows a result without a selection.
std::optional<GameMusicData> TakeFixedNextStage() {
    // The first source that has a stage wins: a pending retry, the arena's current music, the
    // course, then the extra stage.
    const CStageResultGameData& stages = gamedata::GetStageResults();
    // The exchange stands before the test of last, so the request is used up even when there is no
    // stage to repeat.
    if (const StageRecord* last = stages.GetLastStage(); std::exchange(IsPremiumTimeRetryPending(), false) && last)
        return gamedata::MakeNextStageData({last->musicId, last->difficulty});
    if (const auto arena = GetBattleProgressData()->GetArenaProgress(); arena->GetCurrentStageMusic())
        return arena->GetCurrentStageMusicData();
    if (stages.IsCourseContinuing())
        return PrepareStagePlayData(stages.GetStageCount());
    // Reached only when no earlier source gave a stage; until then the extra stage stays pending.
    if (const StageRecord* last = stages.GetLastStage(); std::exchange(gamedata::IsExtraStagePending(), false) && last)
        return gamedata::MakeNextStageData({last->musicId, last->difficulty});
    return std::nullopt;
}

app::NextScene AfterResult(const framework::SceneValue& result) {
    // Each stage generates its own track; the stage record keeps what its reports need of the last one.
    ZudorizidiRuzurazo::CZudorizidiRuzurazoSystem::GetInstance()->Reset();
    if (const std::optional<GameMusicData> stage = TakeFixedNextStage())
        return {framework::SceneId::Game, framework::SceneValue::Of(*stage)};
    // Asked only after the fixed stages, since a retry or a course would otherwise stop at the
    // selection.
    if (gamedata::GetStageResults().HasNextStage() || gamedata::GetStageResults().CanGrantExtraTrack())
        return {framework::SceneId::MusicSelect, result};
    return EndCredit();
}

}  // namespace

namespace app {

NextScene GetNextMainScene(framework::SceneId finished, const framework::SceneValue& result) {
    using enum framework::SceneId;
    // A request made while the switch is disabled stays pending. Once granted, it replaces the
    // regular step together with that step's counting.
    if (framework::TestModeState& testMode = framework::GetTestModeState();
        testMode.requested && testMode.switchEnabled) {
        // Left set, it would lead to the test mode again after the next finished scene.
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
            const auto answer = result.As<scene::TermsAnswer>();
            // Only an explicit refusal leads to the test menus; a result that holds no answer goes
            // on as if accepted.
            return {!answer || answer->accepted ? OnlineUpdate : TestModeFlow};
        }
        case ConfigVersionCheck: return {TitleDemoFlow};
        case Result: return AfterResult(result);
        case TotalResult: GraphicUtility::ReleaseIfsFromLevel(qz2d::kIfsGroupScene); return AfterTotalResult();
        case MusicSelect:
        case SkillLevelSelect:
            if (!result)
                return EndCredit();
            return {CurrentGameMode() == gamedata::GameMode::MegamixBattle ? MegamixBattle : Game, result};
        case CardEntry: return AfterCardEntry(result);
        case CardOut:
            // A continued credit skips the release and GameOver, and enters again with the card
            // still frozen.
            if (gamedata::GetCreditState().continuePlay)
                return {CardEntry};
            ReleaseFrozenCard();
            return {GameOver};
        case Station: return LeavePlayer();
        case Tutorial: return {GetSelectSceneOfMode(), result};
        case Game:
        // The play may name MusicSelect as its own successor; whatever else it returns leads to
        // Result, which gets that value as its parameter.
        case MegamixBattle: return {result.AsSceneId() == MusicSelect ? MusicSelect : Result, result};
        case ArenaMatchMake: return {MusicSelect, result};
        default: return {TestModeFlow};
    }
}

}  // namespace app
