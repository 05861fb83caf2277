#include "scene/attract/title_scene.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/data_error.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/ulm/system.h"
#include "host/zel/log.h"
#include "host/zel/system.h"
#include "io/coins.h"
#include "io/developer_config.h"
#include "io/lamps.h"
#include "io/led/patterns.h"
#include "io/led/zones.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "qz2d/font/font_manager.h"
#include "qzio/hub/device_hub.h"
#include "sound/ctrl_sound.h"
#include "sound/track_music.h"
#include "ui/attract_rules.h"
#include "ui/background/menu_background.h"
#include "ui/transition/shutter.h"

namespace {

constexpr int kMusicBank = Sound::Bank::TitleMusic;
constexpr int kMusicTracks = 3;
constexpr int kStartSound = 0;
constexpr std::uint32_t kLoopMs = 28000;
/// The art while coins are taken, and while they are refused with credits still to play, under the data error.
constexpr float kArtLit = 1.0f;
constexpr float kArtUnderError = 0.25f;

void HurryAgingAlong() {
    constexpr struct {
        int buttonFrames;
        bool randomize;
        int coinFrames;
    } kByMode[] = {{43200, true, 60}, {180, false, 60}, {60, false, 5}};
    const std::uint32_t mode = io::GetDeveloperConfig().agingMode & io::DeveloperConfig::kAutomaticPlay;
    if (mode == 0)
        return;
    AgingInput::SetButtonDelay(kByMode[mode - 1].buttonFrames, kByMode[mode - 1].randomize);
    AgingInput::ScheduleCoin(kByMode[mode - 1].coinFrames);
}

/// The music has up to three tracks, of which all but the first are optional.
bool HasTrack(int track) {
    return track == 0 || (track < kMusicTracks && CtrlSound::FindSound(kMusicBank, track));
}

/// Only the first track is heard, at full level; the others run in step with it. Levels are given on the scale of
/// volumes, so full is kFullVolume: a level of 1 there would leave the music all but silent.
void ResetTrackLevels() {
    for (int track = 0; HasTrack(track); ++track)
        CtrlSound::SetLevel(kMusicBank, track, track == 0 ? CtrlSound::kFullVolume : 0);
}

void StartMusic() {
    constexpr int kRegionUStartMs = 2000;
    CtrlSound::SetBankVolume(kMusicBank, CtrlSound::kFullVolume);
    for (int track = 0; HasTrack(track); ++track) {
        CtrlSound::Play(kMusicBank, track);
        if (GetRegionCode() == platform::RegionCode::U)
            CtrlSound::Seek(kMusicBank, track, kRegionUStartMs);
    }
    ResetTrackLevels();
}

std::string GetPrinterSuffix() {
    const IO::ICardPrinter* printer = IO::GetDeviceHub().GetPrinter();
    if (!printer || !GetEffectivePrinterUse(gamedata::GameData<CCabinetSettingGameData>().printer))
        return {};
    if (const int error = printer->GetErrorCode())
        return FormatString("  P%04d", error);
    return FormatString("  %03d", std::max(printer->GetRemainingCount(), 0));
}

}  // namespace

bool CTitleScene::OnAttach(const framework::SceneValue&) {
    static int attachCount = 0;
    CrashReportPrintf("CTitleScene::OnAttach %d", ++attachCount);
    CBaseScene::OnAttach();
    m_softInfo = ulm_soft_info_get();
    HurryAgingAlong();
    CtrlSound::StopAll();
    // The cabinet waits for a player: what the last credit or demo freed goes back to the system.
    zel::ReturnFreeMemory();
    ulm_orb3_download_unlimit(true);
    if (IO::ICardPrinter* printer = IO::GetDeviceHub().GetPrinter())
        printer->RequestStatus();
    // Once the credits are stopped the title is the data error's screen: its art and prompts would promise a game.
    if (ui::AreCreditsStopped())
        return true;
    if (!ui::LoadScenePackages(scene::TitleView::GetPackages()))
        return false;
    if (m_view.emplace(); !m_view->IsComplete()) {
        m_view.reset();
        framework::RecordDataError(framework::DataErrorKind::Graphic);
        return false;
    }

    StartMusic();
    ui::RestartCardReader();
    StartMainPhase();
    m_runner.Start(this, &CTitleScene::StateFuncOpening);
    if (ui::GetShutter().IsClosed())
        ui::GetShutter().PlayOut();
    return true;
}

void CTitleScene::OnDetach() {
    CMenuBG2::GetInstance().Close();
    CtrlSound::SetBgmFilter(kMusicBank, 0);
    ResetTrackLevels();
    m_view.reset();
    CtrlSound::FadeOutBank(kMusicBank);
    ulm_orb3_download_unlimit(false);
    CBaseScene::OnDetach(false);
    CrashReportPrintf("CTitleScene::OnDetach");
}

void CTitleScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    constexpr int kAgingCoinFrames = 120;
    CBaseScene::OnUpdate(childReturned, result);
    // Without its graphics the title can start no credit, so it takes no coin for one.
    if (!m_view)
        return IOUtility::SetCoinBlocker(false);
    UpdateCoinBlocker(false);
    UpdateMusicFilter();
    AgingInput::ScheduleCoin(kAgingCoinFrames);
    m_canStart = ui::CanStartGame();
    if (m_canStart)
        IOUtility::GetButtonLamps().SetAll(IOUtility::LampMode::Sweep);

    m_runner.Update();
    if (ui::IsShopClosed())
        Return(framework::SceneId::ShopClosing);
    else if (!m_runner.Is(&CTitleScene::StateFuncStart) && ui::IsCardStartRequested())
        m_runner.ChangeState(&CTitleScene::StateFuncStart);
    m_view->UpdatePressStartText(m_canStart);
    // START and a card lead to a credit only while one can start or coins are taken; otherwise the title is the data
    // error's screen, whose text the art would drown. While coins are refused, the credits already paid are offered
    // on art dimmed under the error, so that it reads as on the other error screens.
    const bool refused = ui::AreCoinsRefused();
    m_view->ShowGuide(m_canStart || !refused);
    m_view->ShowArt(!refused ? kArtLit : m_canStart ? kArtUnderError : 0.0f);
    m_view->UpdateOnlineServiceMarks();
}

void CTitleScene::OnDraw() {
    constexpr QZ2D::Point kVersionAt = {10, 10};
    constexpr QZ2D::Priority kVersionPriority = 30;
    if (!m_view || ui::AreCoinsRefused())
        ui::DrawDataError();
    FontManager::PrintExPriority(kVersionAt.x, kVersionAt.y, vem::kWhite, FontManager::kOutlinedFont, TextAlign::kLeft,
                                 kVersionPriority, "%s%s", m_softInfo.c_str(), GetPrinterSuffix().c_str());
}

void CTitleScene::UpdateMusicFilter() {
    constexpr int kHoldFrames = 5;
    for (FilterKnob& knob : m_knobs)
        knob.holdFrames = knob.pad.GetMovement() != 0 ? kHoldFrames : std::max(knob.holdFrames - 1, 0);
    const auto& [left, right] = m_knobs;
    const int amount = std::max(left.holdFrames > 0 ? left.pad.GetValue() : 0,
                                right.holdFrames > 0 ? CtrlSound::kFullVolume - right.pad.GetValue() : 0);
    CtrlSound::SetBgmFilter(kMusicBank, static_cast<float>(amount));
}

bool CTitleScene::IsStartPressed() const {
    return m_canStart && IO::IsSwitchTriggered(IO::Switch::Start);
}

void CTitleScene::StateFuncOpening() {
    if (m_runner.IsFirstFrameOfState())
        m_view->PlayTitleMovieFromStart();
    if (IsStartPressed())
        m_view->SkipOpening();
    if (m_view->IsOpeningOver())
        m_runner.ChangeState(&CTitleScene::StateFuncLoop);
}

void CTitleScene::StateFuncLoop() {
    // A cabinet that starts no credit asks for no coin.
    if (m_runner.IsFirstFrameOfState()) {
        m_view->ShowPrompt(!ui::AreCoinsRefused());
        m_startLogged = false;
    }
    // START skips the opening; only from here does it start a credit.
    if (m_canStart && !std::exchange(m_startLogged, true))
        zel_log_info("Title", "the title takes START");
    IOUtility::UpdateLedPattern(IOUtility::LedPattern::Title);
    if (IsStartPressed())
        m_runner.ChangeState(&CTitleScene::StateFuncStart);
    else if (m_runner.GetMsInState() > kLoopMs)
        m_runner.ChangeState(&CTitleScene::StateFuncTimeOut);
}

void CTitleScene::StateFuncStart() {
    IOUtility::UpdateLedPattern(IOUtility::LedPattern::TitleFlash);
    if (m_runner.IsFirstFrameOfState()) {
        CtrlSound::Play(Sound::Bank::Big, kStartSound);
        // The group comes up to the volume of a play; the music fades from the level that it had.
        CtrlSound::SetLevel(kMusicBank, 0, static_cast<float>(ui::GetAttractVolume()));
        CtrlSound::SetGroupVolume(CtrlSound::kFullVolume);
        m_view->HidePrompt();
    }
    LeaveBehindShutter(framework::SceneId::None);
}

void CTitleScene::StateFuncTimeOut() {
    LeaveBehindShutter({});
}

void CTitleScene::LeaveBehindShutter(framework::SceneValue result) {
    if (m_runner.IsFirstFrameOfState()) {
        CtrlSound::FadeOutBank(kMusicBank);
        ui::GetShutter().PlayIn();
    } else if (ui::GetShutter().IsClosed()) {
        IOUtility::ClearButtonLamps();
        IOUtility::ResetLedColors();
        Return(std::move(result));
    }
}
