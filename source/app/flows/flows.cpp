/*
 * Decides the order of scenes inside the attract, the test menus, the total result and the
 * developers' arena test. Each flow sets devices and credit state when it attaches, and maps the
 * scene that has finished to the next, with None where nothing follows. The attract also needs a
 * memory, m_lastId, because the network check and the title come between its other scenes. The
 * volume and the test mode's switches set on attaching are put back on detaching.
 */
#include "app/flows/flows.h"

#include <algorithm>

#include "app/flows/flow_preparation.h"
#include "framework/test_mode.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/ulm/orbcoin.h"
#include "host/ulm/system.h"
#include "host/zel/system.h"
#include "io/coins.h"
#include "io/led/tape.h"
#include "network/peer/network_system.h"
#include "network/reports/cabinet_status.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qzio/hub/device_hub.h"
#include "sound/ctrl_sound.h"
#include "ui/attract_rules.h"
#include "ui/overlays/notice_ticker.h"

namespace {

using enum framework::SceneId;

/// The matching page of the developers' arena flow, which no build registers.
constexpr auto kProtoArenaMatching = static_cast<framework::SceneId>(104);

void StopCardReader() {
    CCardUnitDevice& cardUnit = IO::GetDeviceHub().GetCardUnit();
    cardUnit.ClearCard();
    cardUnit.StopRead();
}

void UseFullLedContrast() {
    auto& parameters = IOUtility::GetWLKLedControl().parameters;
    // Everything the last scene left is cleared first; done after the brightness, this would wipe
    // it out.
    parameters = {};
    parameters.SetBrightness(1);
}

framework::SceneId InformationOrWarning() {
    return ui::HasStoreInformation() ? StoreInformation : Warning;
}

}  // namespace

bool CTitleDemoFlow::OnAttach(const framework::SceneValue&) {
    // What the credit freed goes back to the system before the attract loads its own, rather than at the title.
    zel::ReturnFreeMemory();
    StopCardReader();
    ui::EnterPhase(ApplicationPhase::Warning);
    UseFullLedContrast();
    app::ReloadMenuMusic();
    // Holds for the whole attract; OnDetach goes back to full volume, except on the way to the
    // test mode.
    CtrlSound::SetGroupVolume(ui::GetAttractVolume());
    gamedata::GetCreditState().continueCount = 0;
    gamedata::GetCreditState().continuePlay = false;
    return true;
}

void CTitleDemoFlow::OnDetach() {
    // With a test request the low volume stays until PrepareForTestMode has stopped all sound, so
    // nothing still playing grows louder first.
    if (!framework::GetTestModeState().requested)
        CtrlSound::SetGroupVolume(CtrlSound::kFullVolume);
}

// Most scenes are followed by the network check and then the title, whose successor depends on
// what ran before them. From a fresh start: check, Warning, check, Title, DemoTutorial, check,
// Title, DemoGame, check, Title, AttractDemoVideo. The video leads straight to the store
// information or the warning.
framework::SceneId CTitleDemoFlow::FollowCycle(framework::SceneId finishedId) const {
    switch (finishedId) {
        case Title: break;
        case AttractDemoVideo: return InformationOrWarning();
        // With no scene remembered yet, the check leads to the warning instead of the title.
        case NetworkErrorCheck: return m_lastId != None ? Title : Warning;
        default: return NetworkErrorCheck;
    }
    // Only a finished title gets here, and m_lastId still names the scene before it: after
    // Warning, check and Title it is Warning, so DemoTutorial follows.
    switch (m_lastId) {
        case Warning: return DemoTutorial;
        case DemoTutorial: return DemoGame;
        case DemoGame: return AttractDemoVideo;
        case Title:
        case AttractDemoVideo: return InformationOrWarning();
        case StoreInformation: return Warning;
        default: return NetworkErrorCheck;
    }
}

framework::SceneId CTitleDemoFlow::GetNextSceneId(framework::SceneId finishedId) {
    // Must come before m_lastId is changed below, as the choice after the title reads the old
    // value.
    framework::SceneId next = FollowCycle(finishedId);
    // A tournament shows no demos and no video. After Warning and the title, DemoTutorial becomes
    // the store information, or Warning again if there is none.
    if (gamedata::GetOperationMode() == gamedata::OperationMode::Tournament) {
        if (next == DemoGame || next == DemoTutorial)
            next = InformationOrWarning();
        else if (next == AttractDemoVideo)
            next = NetworkErrorCheck;
    }
    // Tested after the tournament's change, which can itself turn a demo into the warning.
    if (next == Warning)
        UpdateCoinBlocker(true);
    ui::EnterPhase(next == Warning ? ApplicationPhase::Warning : ApplicationPhase::Attract);
    // The check is not remembered; otherwise the title after it could not tell which scene came
    // before.
    if (finishedId != NetworkErrorCheck)
        m_lastId = finishedId;
    return next;
}

bool CTestModeFlow::OnAttach(const framework::SceneValue&) {
    framework::GetTestModeState().active = true;
    IO::GetDeviceHub().GetAging().SetTestMode(true);
    ++network::GetCabinetCounters().testModeVisits;
    GraphicUtility::LoadIfsOfLevel(qz2d::kIfsGroupTestMode);
    CtrlSound::StopAll();
    // The coin blocker is not set back in OnDetach; the title flow updates it when the warning
    // comes up. The coin counter, by contrast, is switched on again there.
    IOUtility::SetCoinBlocker(false);
    IOUtility::SetCoinCounterEnabled(false);
    StopCardReader();
    ulm_eventlog_request_testmode();
    ulm_orbcoin_reset();
    // Replaces the pause of 1800 s that the card entry may have asked for.
    ulm_orb3_download_pause(0);
    return true;
}

void CTestModeFlow::OnDetach() {
    GraphicUtility::ReleaseIfsOfLevel(qz2d::kIfsGroupTestMode);
    IOUtility::SetCoinCounterEnabled(true);
    IO::GetDeviceHub().GetAging().SetTestMode(false);
    framework::GetTestModeState().active = false;
}

framework::SceneId CTestModeFlow::GetNextSceneId(framework::SceneId finishedId) {
    // Only the QC menu has a successor; leaving any other menu gives None.
    return finishedId == QcTestMenu ? MainTestMenu : None;
}

framework::SceneId CTotalResultFlow::GetNextSceneId(framework::SceneId finishedId) {
    // The chain is TotalResult, CardOut, GameOver, then None.
    return finishedId == TotalResult ? CardOut : finishedId == CardOut ? GameOver : None;
}

bool ProtoOnlineArenaTestFlow::OnAttach(const framework::SceneValue&) {
    network::GetNetworkSystem().Reset();
    UseFullLedContrast();
    GetBattleProgressData()->Reset();
    gamedata::GetStageResults().Reset();
    CreditState& credit = gamedata::GetCreditState();
    credit.gameMode = gamedata::GameMode::ArenaBattle;
    credit.startType = gamedata::StartType::ArenaLight;
    credit.playId = 0;
    return true;
}

void ProtoOnlineArenaTestFlow::OnDetach() {
    network::GetNetworkSystem().Reset();
}

framework::SceneId ProtoOnlineArenaTestFlow::GetFirstSceneId() {
    return kProtoArenaMatching;
}

framework::SceneId ProtoOnlineArenaTestFlow::ChooseNextScene(framework::SceneId finishedId,
                                                             const framework::SceneValue& result) {
    // What these two scenes return becomes the parameter of the next: the music select's result
    // goes to the game, and the game's to the result.
    if (finishedId == MusicSelect || finishedId == Game)
        SetNextParam(result);
    // A music select that returns nothing ends the flow instead of starting a game without music.
    return finishedId == MusicSelect && !result ? None : GetNextSceneId(finishedId);
}

framework::SceneId ProtoOnlineArenaTestFlow::GetNextSceneId(framework::SceneId finishedId) {
    switch (finishedId) {
        case Result:
            // While the arena has a current stage, its music goes straight to the next game,
            // without another music select. Once there is none, the total result follows, and then
            // None.
            if (const auto stage = GetBattleProgressData()->GetArenaProgress()->GetCurrentStageMusicData()) {
                SetNextParam(framework::SceneValue::Of(*stage));
                return Game;
            }
            return TotalResult;
        case TotalResult: return None;
        case MusicSelect: return Game;
        case Game: return Result;
        // The matching leads to the music select; any id not named above leads back to the
        // matching.
        default: return finishedId == kProtoArenaMatching ? MusicSelect : kProtoArenaMatching;
    }
}
