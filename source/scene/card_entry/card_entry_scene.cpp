/*
 * Runs card entry as a chain of child scenes that share one CCardEntryWork. OnLoaded prepares the
 * credit, lamps, sound and input, then starts the first child. When a child returns, AfterChild
 * asks GetNextCardEntryChild for its successor, does what the finished scene calls for, and starts
 * the next child or ends the chain. FinishChain stores the chosen mode and returns whether the
 * tutorial is played. Once the test menu is requested, updates, drawing, new children and the
 * return all stop.
 */
#include "scene/card_entry/card_entry_scene.h"

#include <algorithm>

#include "assets/sound/sound_control.h"
#include "framework/data_error.h"
#include "framework/frame_time.h"
#include "framework/sub_monitor.h"
#include "framework/test_mode.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/countdown.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/log.h"
#include "io/card.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "io/pads.h"
#include "io/volumes.h"
#include "network/peer/network_system.h"
#include "network/service/library_calls.h"
#include "network/service/request_core.h"
#include "platform/diagnostics/crash_report.h"
#include "qzio/hub/device_hub.h"
#include "scene/card_entry/card_entry_chain.h"
#include "scene/card_entry/common/menu_music.h"
#include "scene/card_entry/common/play_start.h"
#include "sound/ctrl_sound.h"
#include "ui/attract_rules.h"
#include "ui/overlays/credit_display.h"
#include "ui/pay/coin_consume.h"
#include "ui/pay/digit_entry.h"
#include "ui/transition/shutter.h"

namespace {

constexpr const char* kLogCategory = "CardEntry";
constexpr const char* kDetachBreadcrumb = "CCardEntryScene::OnDetach";
constexpr QZ2D::Priority kPayFlowPriority = 40;
constexpr int kPadRange = 127;
constexpr int kPadStep = 2;
constexpr int kFirstHeadphoneStep = 1;
constexpr auto kPremiumTime = std::chrono::seconds(600);

// The pointer is built on an empty owner, so it refers to m_work without owning it and destroys
// nothing when the last copy goes. The work is a member of this scene, so a child must not use the
// pointer after the scene is gone.
framework::SceneValue ShareWork(CCardEntryWork& work) {
    return framework::SceneValue(std::shared_ptr<CCardEntryWork>(std::shared_ptr<void>{}, &work));
}

std::unique_ptr<cPadVol> MakeKnobPad(IO::Knob knob) {
    auto pad = std::make_unique<cPadVol>(knob, 0, kPadRange, kPadStep);
    pad->SetEnabled(true);
    return pad;
}

// Read afresh at each change of scene, because the credit, the e-money status and the inquiry
// results can change while a child runs.
scene::CardEntryConditions ReadConditions(const CCardEntryWork& work) {
    constexpr std::uint32_t kVorlixLinked = 1;
    return {.continuePlay = gamedata::GetCreditState().continuePlay,
            .checkinPossible = ulm_orbcoin_get_status() == UlmOrbcoinStatus::Usable &&
                               work.inquiryResult[2] == kVorlixLinked &&
                               gamedata::GetOperationMode() != gamedata::OperationMode::Tournament};
}

}  // namespace

CCardEntryScene::CCardEntryScene() = default;
CCardEntryScene::~CCardEntryScene() = default;

bool CCardEntryScene::IsLeavingForTestMenu() const {
    return framework::GetTestModeState().requested;
}

void CCardEntryScene::OnDraw() {
    if (!IsLeavingForTestMenu())
        m_work.Draw();
}

bool CCardEntryScene::OnSceneAttach(const framework::SceneValue& /*param*/) {
    static int attachCount = 0;
    CrashReportPrintf("CCardEntryScene::OnAttach %d", ++attachCount);
    ui::SetCreditDisplayMode(CreditDisplayMode::WithService);
    network::ReadCreditOptionBlock();
    return true;
}

void CCardEntryScene::LoadMain() {
    m_work.LoadData();
}

// Returns early when the font set is missing or a component fails to initialise, so the code
// further down can rely on both.
void CCardEntryScene::OnLoaded() {
    // Without its data card entry cannot be played, and it would fail in the same way at every start: the cabinet
    // goes back to the attract, which from then on takes no coin and starts no credit. Nothing was paid here yet.
    if (!m_work.fontSet || !m_work.InitComponents()) {
        zel_log_warning(kLogCategory, "card entry could not load its data: %s; no credit is started until a restart",
                        framework::GetDataErrorText().c_str());
        ui::StopCreditsForDataError();
        // No mode is chosen on this path, and FinishChain stores None in the credit and returns
        // without a child ever having been started.
        m_modeOut = gamedata::GameMode::None;
        FinishChain();
        return;
    }
    m_work.fade->Reset();
    m_work.volLeftPad = MakeKnobPad(IO::Knob::Left);
    m_work.volRightPad = MakeKnobPad(IO::Knob::Right);
    m_work.buttonPad = std::make_unique<cPadButton>();
    m_work.payFlow->Init(kPayFlowPriority);
    ResetPlayerRequests();

    scene::ClearCreditForCardEntry();

    IOUtility::ClearButtonLamps();
    IOUtility::ResetLedColors();
    CreditState& credit = gamedata::GetCreditState();
    // A continued play keeps its player, headphone volume and running music. A fresh one starts
    // with no player entered, the first volume step and the menu music from its beginning.
    if (!credit.continuePlay) {
        credit.playerEntered = false;
        IOUtility::SetHeadphoneVolume(kFirstHeadphoneStep);
        scene::RestartMenuMusic();
    }
    ui::GetShutter().PlayOut();
    framework::ClearSubMonitorSearch();
    framework::RequestSubMonitorPage(framework::SubMonitorPage::Background);
    StartChild();
}

// With the test menu requested no child is started, so the chain stops here and nothing returns to
// move it on.
void CCardEntryScene::StartChild() {
    if (IsLeavingForTestMenu())
        return;
    ChangeChild(m_currentChild, ShareWork(m_work));
}

void CCardEntryScene::OnSceneUpdate() {
    if (!IsLeavingForTestMenu())
        m_work.Update();
}

void CCardEntryScene::OnChildReturned(const framework::SceneValue& result) {
    AfterChild(m_currentChild, result.AsNumber());
}

void CCardEntryScene::AfterChild(framework::SceneId returned, std::int64_t result) {
    // The successor is settled before the switch, since some cases depend on where the chain goes
    // next. From here on m_currentChild is the coming scene and `returned` the finished one.
    m_currentChild = scene::GetNextCardEntryChild(returned, result, m_work, ReadConditions(m_work));
    switch (returned) {
        case framework::SceneId::CardEntryRegist:
        // Voices are loaded in the background, as SettleLoadedProfile does for the selected crew,
        // and are applied once the login or registration scene is over.
        case framework::SceneId::CardEntryAuth: CtrlSound::GetInstance().GetVoicePlayer().ApplyLoaded(); break;
        case framework::SceneId::NameEntry:
            // Set only when the name entry succeeded and leads back to the login. The flag is what
            // makes the second login go on to check-in or information and not to the name entry
            // again.
            if (m_currentChild == framework::SceneId::CardEntryAuth)
                m_work.nameEntryDone = true;
            break;
        case framework::SceneId::CardEntryInformation: scene::RebuildSkillLevelPanelStyles(); break;
        case framework::SceneId::CardEntryModeSelect:
            // A play start is recorded only when the mode select really leads on; a failure or an
            // early end there leaves no record.
            if (m_currentChild == framework::SceneId::MyRoom)
                scene::RecordPlayStart();
            break;
        // Done before the next child starts, as the scenes after the room no longer need what is
        // released here.
        case framework::SceneId::MyRoom: m_work.ReleaseEntryResources(); break;
        case framework::SceneId::CardEntryEnd:
            // The player's choice reaches the credit only through the regular end. A chain that
            // stops earlier still has None in both members, which is what FinishChain then stores.
            m_modeOut = m_work.playModeChoice;
            m_subModeOut = m_work.playSubModeChoice;
            // The fade lasts one display frame, at 60 Hz about 0.017 seconds.
            m_work.fade->Start(platform::FadeMode::White,
                               std::chrono::duration<double>(framework::GetDisplayFramePeriod()).count());
            CtrlSound::GetInstance().GetVoicePlayer().ApplyLoaded();
            break;
        case framework::SceneId::CardEntryErrorEnd:
            m_modeOut = gamedata::GameMode::None;
            m_subModeOut = gamedata::StartType::None;
            break;
        default: break;
    }
    // Comes after the successor is known and before it starts, so a scene that is not in the list
    // never runs with the PIN still in memory. None is not in the list either, so the end of the
    // chain wipes it too.
    WipePinOnceUnused();
    if (m_currentChild == framework::SceneId::None)
        FinishChain();
    else
        StartChild();
}

// The PIN of the login stays for the e-money check-in, which may come after the name entry and a second login.
void CCardEntryScene::WipePinOnceUnused() {
    using enum framework::SceneId;
    constexpr framework::SceneId kUsers[] = {CardEntryRegist, NameEntry, CardEntryAuth, CardEntryCheckin};
    if (std::ranges::find(kUsers, m_currentChild) == std::end(kUsers))
        m_work.pin->Wipe();
}

void CCardEntryScene::FinishChain() {
    gamedata::GameMode mode = m_modeOut;
    // Friend mode needs a running session. If it has ended by now, the play becomes a normal one,
    // in the local copy as well as in the member.
    if (mode == gamedata::GameMode::Friend && !network::GetNetworkSystem().IsSessionActive())
        m_modeOut = mode = gamedata::GameMode::Normal;
    scene::StorePlayChoice(mode, m_subModeOut);
    // Looks at the mode in the credit, so it has to come after StorePlayChoice. For premium time
    // the shared countdown is set to 600 seconds, ten minutes, and starts running here.
    if (gamedata::GetCreditState().gameMode == gamedata::GameMode::PremiumTime) {
        Countdown& countdown = GetSharedCountdown();
        countdown.Arm(kPremiumTime);
        countdown.Resume();
    }
    // When the test menu takes over, the choice is stored but this scene does not return a result.
    if (!IsLeavingForTestMenu())
        Return(framework::SceneValue(m_work.playTutorial ? 1 : 0));
}

void CCardEntryScene::OnSceneDetach(bool /*releaseLayers*/) {
    // Waits first, so that no card manager call is still running when the components are released
    // and the card is cleared.
    WaitCardManagerIdle();
    m_work.ReleaseComponents();
    CCardUnitDevice& cardUnit = IO::GetDeviceHub().GetCardUnit();
    cardUnit.ClearCard();
    cardUnit.StopRead();
    CtrlSound::FadeOutBank(Sound::Bank::System);
    CtrlSound::FadeOutBank(Sound::Bank::MenuMusic);
    CtrlSound::GetInstance().GetBgmPlayer().Stop();
    CrashReportPrintf("%s", kDetachBreadcrumb);
    zel_log_info(kLogCategory, "%s", kDetachBreadcrumb);
}
