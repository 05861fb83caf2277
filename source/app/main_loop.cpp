/*
 * Runs the program's main loop, one RunFrame after another until a quit is requested. A frame
 * pumps messages, updates network, devices and animations, moves the scenes, and then draws and
 * presents both screens, so the scenes work on this frame's input and their changes are drawn in
 * the same frame. Section marks the parts for the performance monitor, and Step leaves a text for
 * crash reports. The pace comes from the display refresh rate object, whose deadline is advanced
 * at the start of a frame and waited for at the end of Render.
 */
#include <utility>

#include "app/app.h"
#include "assets/pictures/texture_managers.h"
#include "assets/sound/sound_control.h"
#include "framework/display_settings.h"
#include "framework/frame_time.h"
#include "framework/key_table.h"
#include "framework/pointer.h"
#include "framework/process_dispatcher.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "host/vem/vem.h"
#include "host/zel/env.h"
#include "host/zel/log.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "io/io_utility.h"
#include "io/pads.h"
#include "live2d/character_models.h"
#include "network/peer/network_system.h"
#include "network/service/request_core.h"
#include "network/service/server_data_updater.h"
#include "network/service/server_log_queue.h"
#include "platform/config.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/diagnostics/performance_monitor.h"
#include "platform/frame_pacer.h"
#include "platform/screen.h"
#include "qz2d/engine.h"
#include "qz2d/layers/movie_clip_pool.h"
#include "qz2d/render/render_stats.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "qzio/hub/device_hub.h"

namespace {

using SectionColor = PerformanceMonitor::Color;
constexpr SectionColor kYellow = {1, 1, 0, 1};
constexpr SectionColor kPink = {1, 0.5f, 0.5f, 1};
constexpr SectionColor kBlue = {0.5f, 0.5f, 1, 1};
constexpr SectionColor kGreen = {0, 1, 0, 1};
constexpr SectionColor kTeal = {0, 0.75f, 0.5f, 1};
constexpr SectionColor kGrey = {0.5f, 0.5f, 0.5f, 1};
constexpr SectionColor kRed = {1, 0, 0, 1};

/// Where a layer over the whole of a screen hides the layers under it, they are left out.
constexpr vem::Rect kMainScreen = {0, 0, platform::kMainScreenWidth, platform::kMainScreenHeight};
constexpr vem::Rect kSubScreen = {0, 0, platform::kSubScreenWidth, platform::kSubScreenHeight};

/// Begins a timed section of the frame.
void Section(std::string_view name, const SectionColor& color) {
    PerformanceMonitor::GetInstance().AddMark(color, name);
}

/// Tells a crash report where the main thread is.
void Step(std::string_view name) {
    DebugDumpSetContextText(name);
}

/// Animations advance by this, never by the measured time.
float NominalFrameSeconds() {
    // The rate is held in millihertz: 60000 is 60 Hz and gives about 0.0167 seconds. A late frame
    // thus slows the animations down instead of making them jump.
    return 1.0f / (static_cast<float>(GetDisplayRefreshRate().Rate()) / CFramePacer::kMillihertzPerHertz);
}

void WatchShopClosing() {
    if (auto& watch = ShopClosingUtilitySpace::GetShopClosingWatch(); watch.IsActive())
        watch.Update();
}

void WatchVirtualCoinDay() {
    // Without the cabinet's settings the day is left alone, and a later frame tries again.
    if (const auto* settings = gamedata::FindGameData<CCabinetSettingGameData>())
        gamedata::UpdateVirtualCoinDay(settings->virtualCoin, gamedata::GetWallClockTime());
}

PerformanceMonitor::DrawFigures CollectDrawFigures() {
    // RunFrame asks for these after Render, which has already closed the statistics with EndFrame,
    // so the finished record is the previous one.
    const CRenderStats::Record stats = qz2d::GetRenderStats().Previous();
    const FontSet& font = GetSharedF12TextFont();
    return {.movieClipsInUse = QZ2D::MovieClipPool::Current().UseCount(),
            .movieClipLimit = QZ2D::MovieClipPool::kCapacity,
            .layersDisplayed = static_cast<int>(stats.visibleLayers),
            .layersCreated = static_cast<int>(stats.layers),
            .fontPrimitives = static_cast<int>(stats.textDrawCalls),
            .fontCharacters = static_cast<int>(stats.textCounter),
            .primitives = static_cast<int>(stats.drawCalls),
            .triangles = static_cast<int>(stats.primitives),
            .pixels = static_cast<int>(stats.area),
            .fontTextureUsage = font.GetTextureUsagePercent(),
            .fontCacheEntries = font.GetCachedCount(),
            .fontCacheCapacity = font.GetCapacity()};
}

}  // namespace

void CApp::Run() {
    while (RunFrame()) {
    }
}

bool CApp::RunFrame() {
    GetDisplayRefreshRate().AdvanceDeadline();

    Section("System", kYellow);
    display::PumpMessages();
    // Tested right after the pump, so a quit that came with these messages ends the loop before
    // anything more is updated or drawn.
    if (m_quit || zel::IsQuitRequested())
        return false;
    network::ForwardServerLogLine(GetServerLogQueue());

    Section("Network", kPink);
    UpdateServiceRequests();
    CServerDataUpdater::GetInstance().Update();

    Section("P2PNetwork", kPink);
    network::GetNetworkSystem().Update();

    Section("I/O", kBlue);
    // The devices come before Update, which takes the input snapshot that the scenes read; the
    // other way round they would see input one frame old.
    IO::GetDeviceHub().Update();
    IOUtility::Update();

    Section("QZ2D Period", kGreen);
    // Animations advance before the scenes move, so what a scene starts in Update gets its first
    // advance in the next frame.
    vem_player_advance(NominalFrameSeconds());
    QZ2D::ResetFrameTables();

    Section("Move", kYellow);
    Step("move");
    Update();
    CLive2DManager::GetInstance().Update(NominalFrameSeconds());

    Section("Sound", kTeal);
    CtrlSound::GetInstance().Update();

    Step("render");
    Render();

    Section("Led", kYellow);
    Step("led");
    IOUtility::FlushLights();

    Section("JacketLoader", kGrey);
    ThreadedTextureLoader::UpdateTextureManagers();

    Section("QCL", kGrey);
    Section("PerfCtr", kTeal);
    PerformanceMonitor::GetInstance().UpdateStatusTexts(CollectDrawFigures());
    PerformanceMonitor::GetInstance().EndFrame();

    // Done between two frames, after Present, so that no drawing is under way when the display is
    // set up anew.
    ReinitializeDisplayOnRequest();
    return true;
}

// The dispatcher comes last because its processes use what the lines before it prepare: keys,
// pointer, the input snapshot, the pads and the measured frame time.
void CApp::Update() {
    framework::GetKeyTable().Update();
    framework::GetPointer().Update();
    UpdateDebugKeys();
    WatchHeadphones();
    io::TakeInputSnapshot();
    io::UpdatePads();
    WatchShopClosing();
    WatchVirtualCoinDay();
    framework::MeasureFrameDelta();
    m_dispatcher->UpdateAll();
}

void CApp::WatchHeadphones() {
    auto* player = gamedata::FindGameData<CPlayerSettingGameData>();
    if (!player || !gamedata::IsHeadphoneWatchOn())
        return;
    // The headphones count as connected only while the Recorder switch is not held.
    const bool connected = IOUtility::IsHeld(IO::Switch::Headphones) && !IOUtility::IsHeld(IO::Switch::Recorder);
    // The exchange stores the new state and yields the old one, so only the change from connected
    // to not connected sets the volume to 0. While they stay out, later frames leave the volume as
    // it is.
    if (std::exchange(m_headphonesConnected, connected) && !connected)
        player->current.SetHeadphoneVolume(0);
}

void CApp::Render() {
    Step("CApp::Render in");
    Section("Draw", kPink);
    m_screens.BeginFrame();
    m_screens.BeginScreen(display::Screen::Main, framework::GetDisplaySettings().clearColor);
    Step("C:R pr Draw in");
    m_dispatcher->DrawAll();
    Step("C:R pr Draw out");

    Section("QZ2D RenderMain", kGreen);
    // One call draws the layers and, between them, the engine's own priorities: the group that the engine
    // tracks is reset as it begins, and the engine's priorities close it.
    Step("C:R re.1");
    Step("C:R re.2");
    Step("C:R re.3");
    vem_render(vem::RenderScope::Group, QZ2D::kMainScreenGroup, kMainScreen);
    Step("C:R re.4");

    Section("QZ2D RenderSub", kYellow);
    // Drawing goes to the sub screen from here on, so the main group has to be complete. This
    // screen takes the default clear colour, not the one from the display settings.
    m_screens.BeginScreen(display::Screen::Sub, framework::DisplaySettings::kDefaultClearColor);
    Step("C:R re.5");
    vem_render(vem::RenderScope::Group, QZ2D::kSubScreenGroup, kSubScreen);
    Step("C:R re.6");

    Section("POST RENDER", kPink);
    // Closed after both groups are drawn, so the figures cover the two screens together.
    qz2d::GetRenderStats().EndFrame();
    m_screens.CopyToBackBuffers();
    Step("C:R De->EndS.");
    m_dispatcher->EndFrame();

    Section("Sleep", kGrey);
    GetDisplayRefreshRate().WaitBeforePresent();

    Section("Present", kBlue);
    Step("C:R be Present");
    m_screens.Present();
    Step("C:R af Present");

    Section("End", kRed);
    // The second of two waits: the one before Present times the presentation, and this one holds
    // the loop until the deadline set at the start of RunFrame.
    GetDisplayRefreshRate().WaitForDeadline();
}

void CApp::ReinitializeDisplayOnRequest() {
    // Taking the request also clears it, so one request sets the display up once.
    const std::optional<bool> subVsync =
        std::exchange(framework::GetDisplaySettings().requestedSubScreenVsync, std::nullopt);
    // The first test asks whether there is a request, not what it says: a stored false still gets
    // here and turns the sub screen's vsync off.
    if (subVsync && !m_screens.InitD3D(IsAppModeWLK(), *subVsync))
        zel_log_fatal("APP", "Failed to initialize Direct 3D.");
}
