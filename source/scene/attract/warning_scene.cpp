/*
 * Runs the opening of the attract cycle as a chain of states: prepare, caution, maker logo,
 * service logo, family logo, notices, event pictures when there are some, end. OnPhaseMain
 * advances the chain through m_runner, and RunSlide gives pictures and notice pages their fade in,
 * stay and fade out. Beside it, OnUpdate watches for coins, cards and START and can cut the chain
 * short. The server update queued in the first state is what the notices and the end wait for, up
 * to a limit. With m_picture null, the scene draws the data error instead.
 */
#include "scene/attract/warning_scene.h"

#include <utility>

#include "framework/boot_marks.h"
#include "framework/data_error.h"
#include "framework/display_settings.h"
#include "framework/sub_monitor.h"
#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/gfx/texture.h"
#include "host/ulm/system.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "io/card.h"
#include "io/coins.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/patterns.h"
#include "io/led/zones.h"
#include "io/volumes.h"
#include "network/reports/cabinet_status.h"
#include "network/service/cabinet_requests.h"
#include "network/service/request_core.h"
#include "network/service/server_data_updater.h"
#include "platform/config.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump_upload.h"
#include "platform/files.h"
#include "platform/math/random.h"
#include "platform/screen.h"
#include "platform/text/strings.h"
#include "platform/worker_pool.h"
#include "qz2d/textures/vem_texture.h"
#include "qzio/hub/device_hub.h"
#include "scene/attract/exception_upload.h"
#include "sound/ctrl_sound.h"
#include "ui/attract_rules.h"
#include "ui/overlays/serial_number_display.h"
#include "ui/transition/shutter.h"

namespace {

using enum platform::FadeMode;

constexpr int kPackages[] = {31, 32};
constexpr QZ2D::Priority kPicturePriority = 50;
constexpr QZ2D::Priority kBoxPriority = 36;
constexpr double kFadeSeconds = 1.0 / 3;
/// A state that shows one picture.
enum class SlideStep { FadeIn, Stay, FadeOut, Over };
constexpr scene::PictureSlideSteps<SlideStep> kSlide = {SlideStep::FadeIn, SlideStep::Stay, SlideStep::FadeOut,
                                                        SlideStep::Over};
constexpr std::uint32_t kPictureMs = 2000;

void PrepareDevices() {
    constexpr int kAgingButtonFrames = 3600;
    // Of ten draws, the three lowest leave the card reader out of the unattended run.
    constexpr int kCardDraws = 10;
    constexpr int kHighestDrawWithoutCard = 2;
    IO::CDeviceHub& hub = IO::GetDeviceHub();
    // The hub may have no camera, so the pointer is tested before the mode and the configuration
    // switch are.
    if (hub.GetCamera() && IsAppModeQXR() && !GetApplicationConfig().IsSet("debug_env/DISABLE_CAMERA"))
        hub.GetCamera()->Open();
    const SoundSettings& sound = gamedata::GameData<CCabinetSettingGameData>().sound;
    IOUtility::ApplyOutputVolumes(sound.volume, sound.wooferVolume);
    IOUtility::UpdateHeadphoneVolume();

    if (io::GetDeveloperConfig().agingMode & io::DeveloperConfig::kAutomaticPlay)
        hub.GetCardUnit().SetEnabled(RandomRange(0, kCardDraws) > kHighestDrawWithoutCard);
    AgingInput::SetButtonDelay(kAgingButtonFrames, /*randomize=*/true);
}

/// The event's value is a list of file names, which the switches' map of numbers does not keep.
std::vector<std::string> ListEventPictures() {
    std::vector<std::string> names;
    for (const std::string& text : gamedata::GameData<CCommonGameData>().eventTexts) {
        // The first word names the event and the rest are its files, so a line with two further
        // words yields two names. Lines for other events are skipped, and the names keep the order
        // in which the lines give them.
        const std::vector<std::string_view> words = platform::SplitTokens(text, " \t,");
        if (words.empty() || gamedata::FindEventSwitch(words[0]) != EventSwitchId::DEMOLOOP_INFORMATION)
            continue;
        for (const std::string_view name : std::span(words).subspan(1)) {
            // The name is later appended to a fixed folder. One that fails this check is dropped,
            // and the others on its line still count.
            if (platform::IsSafeRelativePath(name))
                names.emplace_back(name);
        }
    }
    return names;
}

std::string EventPicturePath(const std::string& name) {
    return "/data/graphics/" + name;
}

void RemoveLeftoverFolders() {
    for (const char* folder : {"..\\ac1", "..\\ac2", "..\\ac3"})
        zel_fs_rmdir(folder);
}

}  // namespace

bool CWarningScene::OnAttach(const framework::SceneValue&) {
    static int attachCount = 0;
    CrashReportPrintf("CWarningScene::OnAttach %d", ++attachCount);
    framework::GetDisplaySettings().clearColor = framework::DisplaySettings::kDefaultClearColor;
    CBaseScene::OnAttach();
    // The flag is applied once per pass. On the first pass the mark is not yet set, so this is
    // skipped and OnDetach applies it while setting the mark; on later passes it happens here and
    // OnDetach leaves it alone.
    if (framework::GetBootMarks().warningSceneLeft)
        ApplyWlkEventDisplayFlag();
    if (ui::LoadScenePackages(kPackages))
        m_picture.reset(QZ2D::CreateSprite("warning", kPicturePriority));
    // Leaving here means the runner is never started. A null m_picture is also the sign by which
    // OnUpdate, OnDraw and OnPhaseIn know to leave out their normal work.
    if (!m_picture) {
        framework::RecordDataError(framework::DataErrorKind::Graphic);
        return false;
    }
    m_picture->SetVisible(false);
    m_whiteBox.Create(kBoxPriority, 1);
    // The notices' first page sets all its lines in one frame, after the logos: their glyphs are rasterised meanwhile.
    GetBackgroundWorkerPool().Post(scene::PrepareNoticeGlyphs);
    CtrlSound::StopAll();
    PrepareDevices();
    // START held brings up the serial numbers only until the scene has been left once. After that,
    // a held START belongs to a player.
    auto* serialNumbers = framework::FindProcess<CDispSerialNumber>(framework::SceneId::SerialNumberDisplay);
    if (serialNumbers && !framework::GetBootMarks().warningSceneLeft && IOUtility::IsHeld(IO::Switch::Start))
        serialNumbers->Show();
    platform::DebugDumpRestartUpload();
    m_runner.Start(this, &CWarningScene::StateFuncPrepare);
    return true;
}

void CWarningScene::OnDetach() {
    framework::GetDisplaySettings().clearColor = framework::DisplaySettings::kDefaultClearColor;
    if (!std::exchange(framework::GetBootMarks().warningSceneLeft, true))
        ApplyWlkEventDisplayFlag();
    CtrlSound::FadeOutAll();
    if (gamedata::GameData<CCommonGameData>().cleanUpRequested)
        RemoveLeftoverFolders();
    m_notices.reset();
    m_picture.reset();
    m_whiteBox.Destroy();
    CBaseScene::OnDetach(false);
    CrashReportPrintf("CWarningScene::OnDetach");
}

void CWarningScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    constexpr std::uint32_t kCardRestartFrames = 120;
    if (m_picture) {
        UpdateCoinBlocker(false);
        // Without the test for frame 0, the remainder would be 0 there too, and the reader would
        // restart just before StateFuncPrepare restarts it. So this happens at frames 120, 240 and
        // so on, and is passed over while a card is present.
        if (GetFrameCount() > 0 && GetFrameCount() % kCardRestartFrames == 0 && !IO::IsCardDetected() &&
            !IOUtility::IsCardInserted())
            ui::RestartCardReader();
        ReportCabinetStatus();
        // StateFuncMakerLogo sets this mark when the logo has faded out. Until then a player
        // cannot cut the scene short; since the mark outlasts the scene, later passes watch from
        // their first frame.
        if (framework::GetBootMarks().makerLogoShown)
            WatchForPlayer();
        // An insertion is kept in the flag, so a coin that falls before the watch begins still
        // counts as payment later. As this runs after WatchForPlayer, a coin takes effect from the
        // next frame.
        m_coinSeen |= IOUtility::IsCoinInserted();
        if (ui::IsShopClosed())
            Return(framework::SceneId::ShopClosing);
    }
    CBaseScene::OnUpdate(childReturned, result);
}

void CWarningScene::OnDraw() {
    if (!m_picture)
        ui::DrawDataError();
    if (m_notices)
        m_notices->Draw();
}

void CWarningScene::OnPhaseIn() {
    // The runner was not started in this case, so the main phase, which updates it, must not
    // begin.
    if (!m_picture)
        return;
    StartMainPhase();
    ulm_eventlog_request_otdemo();
    ulm_orb3_download_pause(0);
}

void CWarningScene::OnPhaseMain() {
    IOUtility::UpdateLedPattern(IOUtility::LedPattern::Warning);
    // The debug dump advances only in frames in which the exception report's step returns true, so
    // the reports go first.
    if (scene::ExceptionReportUploadStep(network::GetDebugDumpSender()))
        DebugDumpUploadStep(network::GetDebugDumpSender());
    m_runner.Update();
}

void CWarningScene::OnPhaseOut() {
    IOUtility::ClearButtonLamps();
    IOUtility::ResetLedColors();
    // When a card start is closing the shutter, WatchForPlayer returns from the scene itself once
    // the shutter rests, and a second return must not come from here.
    if (!m_leaving)
        Return();
}

// A player can leave in two ways. A requested card start closes the shutter at once and then
// returns; payment or START sends the chain to StateFuncEnd, which may still wait for the server's
// data. Both need the shutter open first, so nothing starts while it is moving.
void CWarningScene::WatchForPlayer() {
    CShutter& shutter = ui::GetShutter();
    if (m_leaving) {
        if (shutter.IsOpen() || shutter.IsClosed())
            Return(framework::SceneId::None);
    } else if (ui::IsCardStartRequested() && shutter.IsOpen()) {
        shutter.PlayIn();
        m_leaving = true;
    } else if (ui::CanStartGame()) {
        // Outside standard operation nothing is paid for: only START asks for the game.
        const bool paid = !IsNonStandardOperation() && (m_coinSeen || IOUtility::IsHeld(IO::Switch::Service));
        // Asked again, the end would start its wait for the service's data over.
        const bool ending = m_runner.Is(&CWarningScene::StateFuncEnd);
        if (!ending && shutter.IsOpen() && (paid || IO::IsSwitchTriggered(IO::Switch::Start)))
            m_runner.ChangeState(&CWarningScene::StateFuncEnd);
        IOUtility::ClearButtonLamps();
        IOUtility::GetButtonLamps()[IOUtility::Button::Start] = IOUtility::LampMode::Blink;
    }
}

template <StateStep Step>
bool CWarningScene::RunSlide(scene::PictureSlideSteps<Step> steps, platform::FadeMode in, std::uint32_t stayMs,
                             platform::FadeMode out) {
    // The step is read once and kept, because ChangeStep below moves the runner on while the last
    // lines still ask which step has just ended.
    const Step step = m_runner.GetStep<Step>();
    if (m_runner.IsFirstFrameOfStep() && step != steps.stay)
        GetFade().Start(step == steps.fadeIn ? in : out, kFadeSeconds);
    if (m_runner.IsFirstFrameOfStep() && step == steps.fadeIn)
        IOUtility::UpdateLedPattern(IOUtility::LedPattern::Warning, /*restart=*/true);
    // The fade was started above in the step's first frame, so the question is about this step's
    // fade and not the one before. A 2000 ms picture takes about 2.67 seconds: a third of a second
    // in, two seconds shown, a third out.
    if (step == steps.stay ? m_runner.GetMsInStep() < stayMs : !GetFade().IsFinished())
        return false;
    m_runner.ChangeStep(step == steps.fadeIn ? steps.stay : step == steps.stay ? steps.fadeOut : steps.after);
    // Hidden while the fade still covers the screen, so the next fade in does not uncover the old
    // picture.
    if (step == steps.fadeOut)
        m_picture->SetVisible(false);
    return step == steps.fadeOut;
}

void CWarningScene::ShowPicture(const char* image) {
    Picture().SetImage(image);
    m_picture->SetVisible(true);
}

void CWarningScene::RunPicture(const char* image, platform::FadeMode in, State next) {
    // The image must be in place before RunSlide starts the fade in, which it does in this same
    // frame.
    if (m_runner.IsFirstFrameOfState())
        ShowPicture(image);
    if (RunSlide(kSlide, in, kPictureMs, WhiteOut))
        m_runner.ChangeState(next);
}

void CWarningScene::StateFuncPrepare() {
    // Queued this early so that the caution and the logos cover the fetch; StateFuncNotices is the
    // first to need the result.
    CServerDataUpdater::GetInstance().QueueUpdateTasks();
    ui::RestartCardReader();
    ui::GetShutter().PlayOut();
    framework::RequestSubMonitorPage(framework::SubMonitorPage::DemoLoop);
    m_runner.ChangeState(&CWarningScene::StateFuncCaution);
}

void CWarningScene::StateFuncCaution() {
    RunPicture("warning", BlackIn, &CWarningScene::StateFuncMakerLogo);
}

// Each fade in takes the colour of the fade out before it, so the joins do not show. The caution
// ends in white, the white box is uncovered from white, and the logo comes and goes in red, which
// the service logo then takes up. Uncovering, a 200 ms white hold, the logo and a 200 ms pause
// take about 3.4 seconds.
void CWarningScene::StateFuncMakerLogo() {
    enum class Step { UncoverWhite, White, LogoIn, LogoStay, LogoOut, Pause };
    constexpr scene::PictureSlideSteps<Step> kLogo = {Step::LogoIn, Step::LogoStay, Step::LogoOut, Step::Pause};
    constexpr std::uint32_t kPauseMs = 200;
    const Step step = m_runner.GetStep<Step>();
    if (m_runner.IsFirstFrameOfStep() && step == Step::UncoverWhite) {
        IOUtility::UpdateLedPattern(IOUtility::LedPattern::Warning, /*restart=*/true);
        m_whiteBox.AddBox(0, 0, platform::kMainScreenWidth, platform::kMainScreenHeight, vem::kWhite);
        m_whiteBox.Commit();
        GetFade().Start(WhiteIn, kFadeSeconds);
    } else if (m_runner.IsFirstFrameOfStep() && step == Step::LogoIn) {
        m_whiteBox.Destroy();
        ShowPicture(IsEventEnabled(EventSwitchId::DRAVON_50TH_LOGO) ? "logo_maker_50th" : "logo_maker");
        // The logo's sound is left out, not delayed, when the shutter is not yet open at this
        // moment.
        if (ui::GetShutter().IsOpen())
            CtrlSound::Play(Sound::Bank::Operator, 0);
    }

    // Counted from the start of the current step, so one value serves both the white hold and the
    // pause after the logo.
    const bool pauseOver = m_runner.GetMsInStep() >= kPauseMs;
    if (step == Step::UncoverWhite || step == Step::White) {
        if (step == Step::UncoverWhite ? GetFade().IsFinished() : pauseOver)
            m_runner.ChangeStep(step == Step::UncoverWhite ? Step::White : Step::LogoIn);
    } else if (step != Step::Pause) {
        if (RunSlide(kLogo, RedIn, kPictureMs, RedOut))
            framework::GetBootMarks().makerLogoShown = true;
    } else if (pauseOver) {
        m_runner.ChangeState(&CWarningScene::StateFuncServiceLogo);
    }
}

void CWarningScene::StateFuncServiceLogo() {
    RunPicture("logo_service", RedIn, &CWarningScene::StateFuncFamilyLogo);
}

void CWarningScene::StateFuncFamilyLogo() {
    RunPicture("logo_family", WhiteIn, &CWarningScene::StateFuncNotices);
}

void CWarningScene::StateFuncNotices() {
    enum class Step { AwaitService, PageIn, PageStay, PageOut, PageOver };
    constexpr scene::PictureSlideSteps<Step> kPage = {Step::PageIn, Step::PageStay, Step::PageOut, Step::PageOver};
    constexpr std::uint32_t kPageMs = 1500;
    const bool hasEventPictures = IsEventEnabled(EventSwitchId::DEMOLOOP_INFORMATION);
    const Step step = m_runner.GetStep<Step>();
    if (step == Step::AwaitService) {
        // The service says which songs the cabinet has.
        if (!CServerDataUpdater::GetInstance().IsUpdateDone() && !IsServiceDataOverdue())
            return;
        // Decoding begins while the notice pages are on screen, so the first event picture can be
        // ready when they end.
        if (hasEventPictures)
            ReadNextEventPictureAhead(ListEventPictures());
        if (m_notices.emplace(kPackages[0]).ShowNoticePage())
            m_runner.ChangeStep(Step::PageIn);
        else
            m_runner.ChangeState(&CWarningScene::StateFuncEnd);
    } else if (step != Step::PageOver) {
        // White leads on to another page or to an event picture; black closes the last page when
        // neither follows.
        RunSlide(kPage, WhiteIn, kPageMs, m_notices->HasNextPage() || hasEventPictures ? WhiteOut : BlackOut);
    } else if (m_notices->ShowNoticePage()) {
        m_runner.ChangeStep(Step::PageIn);
    } else if (hasEventPictures) {
        m_notices.reset();
        m_eventPictures = ListEventPictures();
        // Entering at Over skips the slide steps, since no picture is loaded yet; the state's
        // first act is then to fetch one.
        m_runner.ChangeState(&CWarningScene::StateFuncEventPictures, SlideStep::Over);
    } else if (ui::GetShutter().IsOpen()) {
        m_runner.ChangeState(&CWarningScene::StateFuncEnd);
    }
}

void CWarningScene::ReadNextEventPictureAhead(const std::vector<std::string>& pictures) {
    if (!pictures.empty())
        m_eventPictureAhead.Start(EventPicturePath(pictures.front()));
}

/// False when none is left that loads.
bool CWarningScene::ShowNextEventPicture() {
    // Pictures that do not load are passed over within the same call. Of three names with a broken
    // first, the second is shown, the third is read ahead and stays in the list.
    while (!m_eventPictures.empty()) {
        m_eventTexture = MakeVemTextureFromImage(EventPicturePath(m_eventPictures.front()));
        m_eventPictures.erase(m_eventPictures.begin());
        if (m_eventTexture->IsPlaceholder())
            continue;
        ReadNextEventPictureAhead(m_eventPictures);
        Picture().SetBitmapInfo(m_eventTexture->GetBitmapInfo());
        const gfx::Texture& texture = *m_eventTexture->GetTexture();
        // Width and height are scaled separately, so the picture fills the screen whatever its
        // shape: one half as wide as the screen gets a horizontal scale of 2. The leading 1.0f
        // keeps the division in floating point.
        m_picture->SetLayerScale(1.0f * platform::kMainScreenWidth / texture.Width(),
                                 1.0f * platform::kMainScreenHeight / texture.Height());
        m_picture->SetVisible(true);
        return true;
    }
    return false;
}

void CWarningScene::StateFuncEventPictures() {
    constexpr std::uint32_t kEventPictureMs = 5000;
    // The picture on screen has already been taken off the list, so an empty list means it is the
    // last and fades to black.
    if (m_runner.GetStep<SlideStep>() != SlideStep::Over)
        RunSlide(kSlide, WhiteIn, kEventPictureMs, m_eventPictures.empty() ? BlackOut : WhiteOut);
    else if (ShowNextEventPicture())
        m_runner.ChangeStep(SlideStep::FadeIn);
    else if (ui::GetShutter().IsOpen())
        m_runner.ChangeState(&CWarningScene::StateFuncEnd);
}

void CWarningScene::StateFuncEnd() {
    if (CServerDataUpdater::GetInstance().IsIdle() || IsServiceDataOverdue())
        StartOutPhase();
}

bool CWarningScene::IsServiceDataOverdue() {
    // The attract is better with fresh data, but not worth more than one request's longest wait for it, and, once it
    // has waited that long, not worth another.
    if (m_serviceDataOverdue)
        return true;
    // The time is that of the current step, so the notices and the end each count from zero,
    // unless the flag was set earlier. A wait of exactly the limit is not yet overdue.
    if (m_runner.GetMsInStep() <= network::kLongestRequestMs)
        return false;
    zel_log_warning("WarningScene", "the service's data is still being fetched after %u ms; the attract goes on",
                    m_runner.GetMsInStep());
    m_serviceDataOverdue = true;
    return true;
}
