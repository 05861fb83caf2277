/*
 * Keeps a test page going on top of a looping title scene. OnAttach takes over shared cabinet
 * state, such as the card reader LED, the headphone ramp and the music flag, and OnDetach gives it
 * back. OnUpdate reads the switches, edits m_settings and lets ChangeRow pass the edited row on to
 * the hardware or the screen. While the title is the running child, OnDraw calls OnUpdate itself,
 * so input, encoding and polling are then driven by drawing. m_frames times the polls, and
 * ResetCounters sets it back to 0. The encoder and the load threads belong to the object, not to
 * one attachment, and last until the destructor.
 */
#include "scene/test_menu/qc/qc_test_menu_scene.h"

#include "framework/sub_monitor.h"
#include "framework/test_mode.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "io/led/reader_led.h"
#include "io/volumes.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/worker_pool.h"
#include "playvideo/camera/camera_device.h"
#include "playvideo/camera/camera_texture.h"
#include "playvideo/codec/h264_encoder.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/render_context.h"
#include "qzio/api/arcade_common.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"
#include "qzio/printer/card_printer_device.h"
#include "scene/test_menu/io_camera_check_test_menu_scene.h"
#include "scene/test_menu/qc/qc_load_threads.h"
#include "sound/ctrl_sound.h"

namespace {

using namespace QCTestSpace;
using IO::Switch;

constexpr int kPatternPackage = 50;
// Indexed by m_settings.displayPattern. Entry 0 has no symbol and means that no pattern is shown;
// each other index needs its symbol at the same place.
constexpr const char* kPatternSymbols[kDisplayPatternCount] = {nullptr, "white", "white_h", "white_b"};
constexpr QZ2D::Priority kPatternPriority = 22;
constexpr float kPatternScale = 1.5f;
constexpr QZ2D::Priority kBackdropPriority = 23;
constexpr QZ2D::Priority kBarPriority = 15;
constexpr int kBackdropBoxes = 1024;
constexpr int kBarBoxes = 1024;
constexpr int kGuideBoxes = 7;
constexpr QZ2D::Priority kCameraPriority = 22;
constexpr QZ2D::Point kCardUnitAt = {512, 840};

constexpr int kMainScreenWidth = 1080;
constexpr int kMainScreenHeight = 1920;
// The rate is given as a fraction: 60000 / 1000 = 60 frames a second.
constexpr int kFrameRateNumerator = 60000;
constexpr int kFrameRateDenominator = 1000;
constexpr int kEncodeKilobits = 60000;
/// 10 ms in 100 ns, by which the time stamp of each encoded frame moves on.
constexpr std::int64_t kEncodeTimeStep = 100000;
constexpr std::int64_t kEncodeDuration = 10;

// Both the keep-alive test and the printer are polled when m_frames is a multiple of this: at 0,
// 60, 120 and so on.
constexpr std::uint32_t kPollFrames = 60;
constexpr int kMenuMusicBank = Sound::Bank::MenuMusic;
constexpr int kResetTrack = 1;
constexpr int kResetVolume = 1;
constexpr std::uint32_t kMillisecondsPerSecond = 1000;

std::uint32_t NowSeconds() {
    return platform::GetTickMs() / kMillisecondsPerSecond;
}

void SetOpenAll(bool open) {
    if (auto* musics = gamedata::FindGameData<CMusicInfoGameData>())
        musics->SetOperatorFlag(open);
}

// Without the music data the flag reads as false and SetOpenAll does nothing, so callers need no
// check of their own.
bool GetOpenAll() {
    const auto* musics = gamedata::FindGameData<CMusicInfoGameData>();
    return musics && musics->GetOperatorFlag();
}

void SetInputStateFlag(bool set) {
    IO::GetDeviceHub().GetInputSwitchDevice().SetEnabled(set);
}

}  // namespace

CQCTestMenuScene::CQCTestMenuScene() : m_loadThreads(std::make_unique<CQcLoadThreads>()) {
    zel_log_info("QC", "%d load threads run.", m_loadThreads->GetThreadCount());
}

// Leaves m_encoder null when there is no render device or the encoder refuses to start. A null
// m_encoder is the one sign that nothing is encoded: EncodeScreen and the destructor test it, and
// OnAttach tries again when it finds it null.
void CQCTestMenuScene::StartEncoder() {
    m_encoder = std::make_unique<Nvc::NvcH264EncoderImpl>();
    if (!qz2d::GetRenderContext().HasDevice() ||
        !m_encoder->Initialize(qz2d::GetRenderContext().GetDevice(), kMainScreenWidth, kMainScreenHeight,
                               kFrameRateNumerator, kFrameRateDenominator, kEncodeKilobits)) {
        zel_log_warning("QC", "The screen encoder could not start; the screen is not encoded.");
        m_encoder.reset();
    }
}

// The encoder is handed to a background worker here rather than destroyed in place. The camera
// sprite goes before m_camera, because it was built from the bitmap of that object's texture.
CQCTestMenuScene::~CQCTestMenuScene() {
    m_loadThreads.reset();
    if (m_encoder)
        FinishEncoderInBackground();
    m_cameraSprite.reset();
    m_camera.reset();
}

bool CQCTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    // The encoder's surfaces are made here, in the page's own first frame, and not as the page is made at the end
    // of the frame before, which is the scene's that hands over to it.
    if (!m_encoder)
        StartEncoder();
    SetTitle("");
    SetCaption(nullptr);
    SetThirdLine(nullptr);
    SetHelpLines(nullptr);
    // From here until OnDetach the page holds the card reader LED and the headphone level itself;
    // the updater and the ramp that otherwise run them are switched off, and OnDetach must switch
    // both on again.
    IOUtility::GetCardReaderLedUpdater().Disable();
    IO::GetDeviceHub().GetArcadeCommon().SetCardReaderLed({0, 0, 0});
    IOUtility::HeadphoneVolumeRamp& ramp = IOUtility::GetHeadphoneVolumeRamp();
    ramp.enabled = false;
    ramp.targetStep = IOUtility::kMinHeadphoneStep;
    IOUtility::SetCurrentHeadphoneStep(0);
    // The flag is read before it is changed, so that OnDetach can put back what was there. A flag
    // that was already set stays set outside QC mode too.
    m_savedOpenAll = GetOpenAll();
    SetOpenAll(m_savedOpenAll || IsQcMode());

    m_frames = 0;
    m_cardUnit.Initialize(0);
    m_cardUnit.SetPosition(kCardUnitAt.x, kCardUnitAt.y);
    m_backdrop.Create(kBackdropPriority, kBackdropBoxes);
    m_bars.Create(kBarPriority, kBarBoxes);
    m_guides.Create(kBarPriority, kGuideBoxes);
    m_patternPackage = GraphicUtility::LoadIfs(kPatternPackage);
    m_patternLayer.reset();
    ResetCounters();

    m_loopTitle = true;
    m_childRunning = false;
    m_monitorHidden = false;
    SetInputStateFlag(true);
    // The title is not started here but by the next OnUpdate, which keeps the request until
    // ChangeChild accepts it.
    m_startChildRequested = true;

    IO::CRgbCameraDevice* camera = test_menu::FindRgbCamera();
    if (camera)
        camera->Open();
    // With its surfaces and its texture's room made here, the camera's frames, written in the page's later frames,
    // find their rows' room kept, where each took fresh storage from the heap.
    CameraTexture::PrepareSurfaces();
    // m_camera is made even when no camera is found, then with a null capture, so OnUpdate can
    // call it without a check.
    m_camera = std::make_unique<CameraTexture>(camera ? camera->GetCapture() : nullptr);
    m_cameraSprite.reset(QZ2D::CreateSpriteFromBitmapInfo(m_camera->GetTexture()->GetBitmapInfo(), kCameraPriority));
    if (m_cameraSprite)
        m_cameraSprite->SetPlayerPriority(kCameraPriority);

    SetInputStateFlag(true);
    framework::RequestSubMonitorPage(framework::SubMonitorPage::Background);
    return true;
}

void CQCTestMenuScene::OnDetach() {
    SetInputStateFlag(false);
    // The pattern layer was created from the package, so it has to go before the package is
    // released.
    m_patternLayer.reset();
    if (m_patternPackage)
        GraphicUtility::ReleaseIfsList(std::span(&kPatternPackage, 1));
    m_patternPackage = nullptr;
    CtrlSound::StopBank(kMenuMusicBank);
    m_backdrop.Destroy();
    m_bars.Destroy();
    m_guides.Destroy();
    SetOpenAll(m_savedOpenAll);
    IOUtility::HeadphoneVolumeRamp& ramp = IOUtility::GetHeadphoneVolumeRamp();
    ramp.enabled = true;
    ramp.targetStep = IOUtility::kMinHeadphoneStep;
    IOUtility::SetCurrentHeadphoneStep(0);
    IOUtility::GetCardReaderLedUpdater().Enable();
    IO::GetDeviceHub().GetArcadeCommon().SetCardReaderLed({0, 0, 0});
    m_cameraSprite.reset();
    CBaseTestMenuScene::OnDetach();
}

// Runs both on attach and on FX-L with START, so whatever it sets must suit a page already
// running. The encoder's time and frame counts are left alone, as they cover the whole life of the
// object.
void CQCTestMenuScene::ResetCounters() {
    m_settings.cursor = 0;
    // With the count at 0, the next UpdateKeepAlive and PollPrinter act at once instead of waiting
    // for up to 60 frames.
    m_frames = 0;
    m_startSeconds = NowSeconds();
    QcOutputRows& outputs = m_settings.outputs;
    outputs.mode = AllLedMode::Auto;
    outputs.channels.fill(LedColor::White);
    outputs.lamps.fill(true);
    m_settings.ledFrames = 0;
    SetCoinBlocker(true);
    CtrlSound::StopBank(kMenuMusicBank);
    m_settings.soundSelect = 0;
    if (CtrlSound::IsBankCreated(kMenuMusicBank) && CtrlSound::IsOptionalSoundLoaded(kMenuMusicBank, kResetTrack))
        CtrlSound::Play(kMenuMusicBank, kResetTrack, true);
    m_settings.volumes.fill(kResetVolume);
    ApplyVolumes();
    m_settings.mutes.fill(false);
    m_settings.displayPattern = 0;
    m_patternLayer.reset();
    m_keepAliveSuccesses = 0;
    m_keepAliveFailures = 0;
    m_settings.knobs.fill(0);
    RestartKeepAlive();
    m_monitorHidden = false;
}

std::uint32_t CQCTestMenuScene::GetRunningSeconds() const {
    return NowSeconds() - m_startSeconds;
}

// Sends the state to the device and stores it in the settings together, so that the row on the
// monitor and the hardware agree.
void CQCTestMenuScene::SetCoinBlocker(bool open) {
    IO::GetDeviceHub().GetArcadeCommon().SetCoinBlocker(0, open);
    m_settings.coinBlockerOpen = open;
}

// Blocks the calling frame until the test under way is no longer busy. Its outcome is not counted,
// since it began before the reset; a new test is then requested and m_keepAlive is blanked until
// UpdateKeepAlive takes the next result.
void CQCTestMenuScene::RestartKeepAlive() {
    while (ulm_keepalive_test_request_wait(m_keepAlive) == UlmWait::Busy)
        zel_thread_sleep(0);
    ulm_keepalive_test_request(true);
    m_keepAlive = {};
}

// Reached from the scene's own update, or from OnDraw while the title runs, so nothing here may
// count on being called from one place only.
void CQCTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue&) {
    EncodeScreen();
    framework::TestModeState& testMode = framework::GetTestModeState();
    // The title beneath updates before this page in a frame, so it takes a TEST press only while the switch is
    // enabled from the frame before: FX-L held lets it through.
    testMode.switchEnabled = IOUtility::IsHeld(Switch::FxL);
    if (IOUtility::IsHeld(Switch::FxL) && IO::IsSwitchTriggered(Switch::Start))
        ResetCounters();
    if (IOUtility::IsHeld(Switch::FxL) && IO::IsSwitchTriggered(Switch::Test)) {
        testMode.switchEnabled = true;
        testMode.requested = true;
        if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
            subMonitor->ResetPages();
    }
    // The title is started on the first request and again each time it returns, which makes the
    // loop.
    if (m_startChildRequested || (childReturned && m_loopTitle)) {
        if (ChangeChild(framework::SceneId::Title, {}, true)) {
            m_childRunning = true;
            m_startChildRequested = false;
        }
    }
    // The two buttons may be pressed in either order, one held as the other triggers. Joined in
    // one condition, a press of both in the same frame still toggles the monitor once.
    if ((IOUtility::IsHeld(Switch::FxR) && IO::IsSwitchTriggered(Switch::BtD)) ||
        (IO::IsSwitchTriggered(Switch::FxR) && IOUtility::IsHeld(Switch::BtD)))
        m_monitorHidden = !m_monitorHidden;
    m_cardUnit.Update();
    m_camera->Update();
    for (int knob = 0; knob < kKnobCount; ++knob)
        m_settings.knobs[knob] =
            TurnKnobAccumulator(m_settings.knobs[knob], IOUtility::GetAnalogKnobDelta(static_cast<IO::Knob>(knob)));
    // BT-B is tested first, so the cursor moves down the list once when both buttons trigger in
    // the same frame.
    if (IO::IsSwitchTriggered(Switch::BtB))
        m_settings.cursor = MoveQcCursor(m_settings.cursor, 1);
    else if (IO::IsSwitchTriggered(Switch::BtA))
        m_settings.cursor = MoveQcCursor(m_settings.cursor, -1);
    if (IO::GetSwitchCount(Switch::BtC) == 1 || IO::GetSwitchCount(Switch::BtD) == 1)
        ChangeRow();
    UpdateKeepAlive();
    PollPrinter();
    // Counted after both polls, so the first update after a reset still sees 0 and polls.
    ++m_frames;
}

void CQCTestMenuScene::EncodeScreen() {
    if (!m_encoder)
        return;
    // The time moves on before the frame is offered and whether or not it is taken, so a dropped
    // frame leaves a gap in the time stamps: with the second of three dropped, the others carry
    // 100000 and 300000.
    m_encodeTime += kEncodeTimeStep;
    if (!m_encoder->EncodeScreen(display::Screen::Main, {m_encodeTime, kEncodeDuration}))
        ++m_droppedFrames;
    DrainEncoder();
}

// Takes m_encoder away from the scene and leaves it null. The caller must have checked that there
// is an encoder.
void CQCTestMenuScene::FinishEncoderInBackground() {
    // Packets that are ready are counted first, because the task below takes m_encodedFrames by
    // value.
    DrainEncoder();
    // The frames still being encoded are waited for on the background worker, not in the frame that leaves the page.
    GetBackgroundWorkerPool().Post([encoder = std::shared_ptr(std::move(m_encoder)), encoded = m_encodedFrames,
                                    dropped = m_droppedFrames]() mutable {
        encoder->FinishWaiting([&encoded](std::span<const std::uint8_t>, Nvc::FrameTags) { ++encoded; });
        encoder.reset();
        zel_log_info("QC", "The main screen was encoded %u times; %u frames were dropped.", encoded, dropped);
    });
}

void CQCTestMenuScene::DrainEncoder() {
    m_encoder->DrainOutput([this](std::span<const std::uint8_t>, Nvc::FrameTags) { ++m_encodedFrames; });
}

// Works in two steps: ChangeQcRow alters the settings, then the switch passes the row under the
// cursor on to the device, sound or screen it stands for. Rows that fall to the default have no
// further step here.
void CQCTestMenuScene::ChangeRow() {
    // The step is 1 for BT-D, -1 for BT-C and 0 when both or neither trigger, as the two cancel
    // out.
    const int volumeStep = static_cast<int>(IOUtility::IsTriggeredOrRepeated(Switch::BtD)) -
                           static_cast<int>(IOUtility::IsTriggeredOrRepeated(Switch::BtC));
    ChangeQcRow(m_settings, volumeStep);
    switch (static_cast<QcRow>(m_settings.cursor)) {
        case QcRow::CoinBlocker: SetCoinBlocker(m_settings.coinBlockerOpen); break;
        case QcRow::SoundSelect: PlaySoundSelect(); break;
        case QcRow::SoundVolume:
        case QcRow::WooferVolume:
        case QcRow::HeadphoneVolume:
        case QcRow::SoundMute:
        case QcRow::WooferMute:
        case QcRow::HeadphoneMute: ApplyVolumes(); break;
        case QcRow::DisplayMode: ShowDisplayPattern(); break;
        case QcRow::CardRead: m_cardUnit.ToggleReadMode(); break;
        default: break;
    }
}

// The old track is stopped first in every case, so choosing 0, or a track that is not loaded,
// leaves silence.
void CQCTestMenuScene::PlaySoundSelect() const {
    CtrlSound::StopBank(kMenuMusicBank);
    const int track = m_settings.soundSelect;
    if (track > 0 && CtrlSound::IsBankCreated(kMenuMusicBank) &&
        CtrlSound::IsOptionalSoundLoaded(kMenuMusicBank, track))
        CtrlSound::Play(kMenuMusicBank, track, true);
}

// A mute sends level 0 but leaves the stored volume as it is, so unmuting brings the old level
// back. With volumes 5, 6, 7 and the second output muted, the levels sent are 5, 0, 7.
void CQCTestMenuScene::ApplyVolumes() const {
    std::array<int, kSoundOutputCount> levels{};
    for (int output = 0; output < kSoundOutputCount; ++output)
        levels[output] = m_settings.mutes[output] ? 0 : m_settings.volumes[output];
    IOUtility::ApplyOutputVolumes(levels[0], levels[1], levels[2]);
}

// Drops the shown pattern before it looks up the next, so pattern 0 or a layer that cannot be
// created leaves none on screen. The index must lie within kPatternSymbols.
void CQCTestMenuScene::ShowDisplayPattern() {
    m_patternLayer.reset();
    const char* symbol = kPatternSymbols[m_settings.displayPattern];
    if (!symbol)
        return;
    m_patternLayer.reset(
        GraphicUtility::CreateLayer(m_patternPackage, symbol, kPatternPriority, GraphicUtility::kCreateDefault, true));
    if (m_patternLayer) {
        m_patternLayer->SetScale(kPatternScale);
        m_patternLayer->Play(true);
    }
}

// Takes a finished test's result and at once requests the next, so no second request is made while
// one is still running; a test that is not done is looked at again 60 frames later.
void CQCTestMenuScene::UpdateKeepAlive() {
    if (m_frames % kPollFrames != 0)
        return;
    zel_log_info("APP", "ulm_keepalive_test_request_wait start");
    // A local result keeps the last finished one in m_keepAlive while the present test is still
    // running.
    KeepAliveTestResult result;
    const UlmWait wait = ulm_keepalive_test_request_wait(result);
    zel_log_info("APP", "ulm_keepalive_test_request_wait end");
    if (wait != UlmWait::Done)
        return;
    m_keepAlive = result;
    zel_log_info("APP", "ulm_keepalive_test_request start");
    ulm_keepalive_test_request(false);
    zel_log_info("APP", "ulm_keepalive_test_request end");
    // The conditional picks the counter itself, so each finished test raises just one of the two.
    ++(AllReachable(result) ? m_keepAliveSuccesses : m_keepAliveFailures);
}

void CQCTestMenuScene::PollPrinter() const {
    if (m_frames % kPollFrames != 0)
        return;
    // The cast gives null both when there is no printer and when it is of another type, and then
    // nothing is polled.
    if (auto* printer = dynamic_cast<CCardPrinterDevice*>(IO::GetDeviceHub().GetPrinter()))
        printer->RequestPoll();
}

// Called once a draw, so ledFrames counts drawn frames since the last reset. Outputs are sent only
// when StepOutputs says so.
void CQCTestMenuScene::UpdateLeds() {
    if (StepOutputs(m_settings.outputs, m_settings.ledFrames))
        SendOutputs(m_settings.outputs);
    ++m_settings.ledFrames;
}

void CQCTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    // While the title runs beneath, the page is drawn but not updated.
    if (m_childRunning && IsWaitingForChild())
        OnUpdate(false, {});
    if (m_monitorHidden) {
        // The primitives are emptied but not destroyed, since the next toggle may show the monitor
        // again.
        for (QZ2D::CBoxFillPrim* primitive : {&m_backdrop, &m_bars, &m_guides}) {
            primitive->Clear();
            primitive->Commit();
        }
        if (m_cameraSprite)
            m_cameraSprite->RootClip().SetVisible(false);
    } else {
        DrawMonitor();
    }
    // Outside the branch above, so the lamps go on stepping while the monitor is hidden.
    UpdateLeds();
}
