/*
 * Puts shared state in order between two scenes. PrepareForScene picks the work by the scene that
 * comes next; the ways into the attract, the card entry and the test mode all pass through
 * ForgetCredit, which clears what the last player left. ForgetsCredit names those same scenes, so
 * that the main flow can wait before the records go. The remaining public functions are single
 * steps that the flows also call by themselves.
 */
#include "app/flows/flow_preparation.h"

#include <utility>

#include "assets/sound/sound_control.h"
#include "framework/scene_id.h"
#include "framework/sub_monitor.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/registry.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/extra_stage.h"
#include "gamedata/switches/event_params.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"
#include "host/ulm/credit.h"
#include "host/ulm/system.h"
#include "io/card.h"
#include "io/lamps.h"
#include "io/led/tape.h"
#include "io/led/zones.h"
#include "live2d/crew/async_crew_component.h"
#include "network/peer/network_system.h"
#include "network/reports/statistics.h"
#include "network/service/player_requests.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "qzio/hub/device_hub.h"
#include "ui/background/menu_background.h"
#include "ui/overlays/credit_display.h"
#include "ui/overlays/notice_ticker.h"
#include "ui/overlays/serial_number_display.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"

namespace {

// The battle progress, the network, the track generator and the countdown are reset one by one
// beside the general game data reset. The two pending flags are cleared through the references
// their functions return.
void ForgetCredit() {
    ResetAllGameData();
    GetBattleProgressData()->Reset();
    network::GetNetworkSystem().Reset();
    ZudorizidiRuzurazo::CZudorizidiRuzurazoSystem::GetInstance()->Reset();
    GetSharedCountdown() = {};
    gamedata::IsExtraStagePending() = false;
    IsPremiumTimeRetryPending() = false;
    // Both the sub monitor and its character page may be absent, so each is tested before use.
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess()) {
        subMonitor->ResetPages();
        if (framework::ISubMonitorAdventureCharacterPage* characters = subMonitor->GetAdventureCharacterPage())
            characters->ResetCharacter();
    }
}

void RestoreDefaultVoices() {
    CtrlSound::ExclusiveVoicePlayer& voices = CtrlSound::GetInstance().GetVoicePlayer();
    voices.ApplyLoaded();
    voices.Stop();
    voices.Load(CtrlSound::kDefaultCrewVoice.crewId, CtrlSound::kDefaultCrewVoice.costume);
}

void RestoreDefaultCrew() {
    RestoreDefaultVoices();
    // The default crew is preloaded under the number of CardEntry, whichever scene is about to
    // start.
    live2d::PreloadSharedCrew(gamedata::kDefaultCrew, framework::ToNumber(framework::SceneId::CardEntry));
}

void EmptyFullGlyphCaches() {
    constexpr int kUsageLimit = 7999;
    const FontSet& font = FontEx::GetDefaultFont();
    font.LogUsage("CAppMainFlow::OnChange", "FontEx:StaticObject ");
    // Reached only on the way to the attract, so the reload does not fall into a play. The usage
    // is logged whether or not it follows.
    if (font.IsFullerThan(kUsageLimit))
        FontEx::ReloadPictureGlyphs();
}

void PrepareForAttract() {
    ForgetCredit();
    RestoreDefaultCrew();
    ui::SetCreditDisplayMode(CreditDisplayMode::WithService);
    ui::EnableSerialNumberDisplays(true);
    CreditState& credit = gamedata::GetCreditState();
    credit.playerEntered = credit.vorlixCardLinked = false;
    IOUtility::SetCardHold(false);
    EmptyFullGlyphCaches();
}

void PrepareForCardEntry() {
    constexpr int kDownloadPauseSeconds = 1800;
    ui::EnterPhase(ApplicationPhase::Playing);
    ForgetCredit();
    // On a continued play the voices stay as they are, though the rest of the credit is forgotten.
    if (!gamedata::GetCreditState().continuePlay)
        RestoreDefaultVoices();
    // Asked for only while the event switch is on. 1800 s is half an hour; entering the test mode
    // sets the pause to 0 again.
    if (IsEventEnabled(EventSwitchId::PAUSE_ONLINEUPDATE))
        ulm_orb3_download_pause(kDownloadPauseSeconds);
}

void PrepareForTestMode() {
    constexpr int kFirstGameGroup = 2;
    app::EnterServicePhase();
    CmnSysOverlay::Destroy();
    CMenuBG2::GetInstance().Close();
    gamedata::GetCreditState().continuePlay = false;
    gamedata::GetCreditState().continueCount = 0;
    // Comes before ForgetCredit, so that the flag of the sent request is read before any reset.
    app::ReleaseFrozenCard();
    ForgetCredit();
    ResetSceneTransitions();
    CmnSysOverlay::Destroy();
    CMenuBG2::GetInstance().Close();
    GraphicUtility::ReleaseIfsFromLevel(kFirstGameGroup);

    // ReloadMenuMusic starts the music again if it finds it playing, so everything is stopped
    // first.
    CtrlSound::StopAll();
    app::ReloadMenuMusic();
    RestoreDefaultCrew();
    // When a test request ends the attract, CTitleDemoFlow leaves its own volume in force; this
    // brings back the full one.
    CtrlSound::SetGroupVolume(CtrlSound::kFullVolume);

    IOUtility::ClearButtonLamps();
    IOUtility::ResetLedColors();
    IOUtility::GetWLKLedControl().parameters = {};
    IOUtility::TurnOnPopLeds();
    CountUpCoinStatistic(network::CoinStatistic::TestMode);
}

}  // namespace

namespace app {

void PrepareForScene(framework::SceneId next) {
    // Switched off for every scene before the choice below, because PrepareForAttract switches
    // them on again.
    ui::EnableSerialNumberDisplays(false);
    switch (next) {
        case framework::SceneId::OnlineUpdate: EnterServicePhase(); break;
        case framework::SceneId::TestModeFlow: PrepareForTestMode(); break;
        case framework::SceneId::TitleDemoFlow: PrepareForAttract(); break;
        case framework::SceneId::CardEntry: PrepareForCardEntry(); break;
        case framework::SceneId::Result:
            // A speed of 0 is not passed on, so the setting page then keeps what it shows.
            if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess(); subMonitor && GetPlayOptionHiSpeed() != 0)
                subMonitor->GetSettingPage().SetLaneSpeed(GetPlayOptionHiSpeed());
            break;
        case framework::SceneId::MusicSelect:
        case framework::SceneId::DemoGame:
        case framework::SceneId::DemoTutorial: IO::GetDeviceHub().GetInputSwitchDevice().SetEnabled(true); break;
        default: break;
    }
}

// Has to match the branches of PrepareForScene that reach ForgetCredit. CardEntry gives true and
// MusicSelect false; a scene left out here would have its records forgotten without the wait.
bool ForgetsCredit(framework::SceneId next) {
    return next == framework::SceneId::TestModeFlow || next == framework::SceneId::TitleDemoFlow ||
           next == framework::SceneId::CardEntry;
}

// Forgets no credit itself. The main flow still calls PrepareForScene afterwards, so a start at
// CardEntry is cleared there.
void PrepareForSceneStart() {
    ResetSceneTransitions();
    CtrlSound::StopAll();
    RestoreDefaultCrew();
    ui::SetCreditDisplayMode(CreditDisplayMode::WithService);
    ui::EnterPhase(ApplicationPhase::Playing);
}

void EnterServicePhase() {
    ui::SetCreditDisplayMode(CreditDisplayMode::Hidden);
    ulm_credit_reset();
    ui::EnterPhase(ApplicationPhase::Service);
}

void ReleaseFrozenCard() {
    // Tests and clears the flag in one step: a second call, or one with no request sent, does
    // nothing.
    if (std::exchange(gamedata::GetCreditState().frozenRequestSent, false))
        OrbinetSetRequestGameFrozen(0);
}

void ReloadMenuMusic() {
    CtrlSound::BgmPlayer& player = CtrlSound::GetInstance().GetBgmPlayer();
    // Asked before the load, since the player's state afterwards need not tell whether music was
    // on.
    const bool wasPlaying = player.IsPlaying();
    player.LoadCustomMusic(GetSelectedCustomBgm());
    if (wasPlaying)
        player.Play();
}

}  // namespace app
