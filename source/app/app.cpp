/*
 * Brings the application up in stages, takes it down again and passes window messages on to the
 * input code. Init starts slow file reads ahead, opens the screens, then starts the systems that
 * use their device, with the process dispatcher as the last of these. Term begins with that
 * dispatcher and ends with the screens. Window messages come in through the callback that the
 * constructor gives to m_screens; they feed the device hub, the key table and the pointer, and can
 * set m_quit.
 */
#include "app/app.h"

#include "app/scene_registry.h"
#include "assets/pictures/jacket_loader.h"
#include "assets/pictures/texture_managers.h"
#include "assets/sound/sound_control.h"
#include "framework/key_table.h"
#include "framework/pointer.h"
#include "framework/process_dispatcher.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/events/event_defaults.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/report_sources.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/text/localized_text.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"
#include "host/ulm/system.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "io/device_settings.h"
#include "live2d/character_models.h"
#include "network/peer/battle_matching.h"
#include "network/peer/network_system.h"
#include "network/service/server_data_updater.h"
#include "network/service/trade_requests.h"
#include "platform/config.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/diagnostics/performance_monitor.h"
#include "platform/region.h"
#include "platform/text/name_word_filter.h"
#include "platform/text/sjis.h"
#include "platform/worker_pool.h"
#include "playvideo/library/video_library.h"
#include "qz2d/effects/effect_first_states.h"
#include "qz2d/engine.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/render_context.h"
#include "qzio/hub/device_hub.h"
#include "qzio/nativedevices/windows/windows_input.h"
#include "qzio/touch/touch_manager.h"
#include "scene/boot/error_status.h"
#include "ui/background/menu_background.h"
#include "ui/overlays/system_overlay.h"

namespace {

/// A folder "x" among the cabinet's own files stands in for the data tree.
void MountDeveloperData() {
    // Without that folder nothing is mounted here. The second mount links to the first, so their
    // order matters: /data/a leads to /mnt/x/a and from there to ./x/a.
    if (const auto status = zel_fs_stat("./x"); status && status->isFolder) {
        zel_fs_mount("/mnt/x", "./x", "fs", "vf=0,posix=1");
        zel_fs_mount("/data", "/mnt/x", "link");
    }
}

bool MountWorkDrive() {
    // The result is not looked at, so a folder that exists already does not stop the start; the
    // mount alone decides whether InitSystems goes on.
    zel_fs_mkdir("e:/");
    return static_cast<bool>(zel_fs_mount("/e_drive", "e:/", "fs", "posix=1,vf=1"));
}

void StartPerformanceMonitor() {
    PerformanceMonitor& monitor = PerformanceMonitor::GetInstance();
    monitor.SetOverlayEnabled(!IsLocalStrapBoot());
    monitor.ReserveMarks();
}

void RegisterForTouches(const display::Window& window) {
    constexpr int kUprightDegrees = 90;
    const bool isMain = window.GetScreen() == display::Screen::Main;
    IO::GetDeviceHub().GetTouchManager().RegisterWindow(window, isMain ? kUprightDegrees : 0, !isMain);
}

}  // namespace

// The callback holds a bare this, so the object has to stay at its address for as long as
// m_screens may deliver messages.
CApp::CApp()
    : m_screens(
          [this](display::Window& window, const display::Message& message) { HandleWindowMessage(window, message); }) {
    framework::GetKeyTable() = {};
}

// Defined here, where CProcessDispatcher and CVideoLibraryImpl are complete types. The header only
// declares them, and a unique_ptr cannot delete an incomplete type.
CApp::~CApp() = default;

// Stops at the first stage that fails and undoes nothing itself; AppMain answers false with a
// fatal log.
bool CApp::Init() {
    MountDeveloperData();
    // The sound files take a while to decode, the font files to read, the wave-info files to parse and the localized
    // texts to convert, so that is done while the screens, the packages and the boot go on.
    CtrlSound::ReadSystemSoundBanksAhead();
    FontManager::ReadFilesAhead();
    ZudorizidiRuzurazo::ReadWaveInfoTablesAhead();
    ReadLocalizedTextsAhead();
    zel_log_info("APP", "Initializing Direct 3D...");
    if (!m_screens.InitD3D(IsAppModeWLK(), GetApplicationConfig().IsSet("env/ENABLE_SUB_SCREEN_VSYNC"))) {
        zel_log_warning("APP", "Failed to initialize Direct 3D.");
        return false;
    }
    if (!InitSystems()) {
        zel_log_warning("APP", "%s", "プロセス、QZ2Dなどの初期化失敗"_sjis);
        return false;
    }
    // The second half of the read-ahead begun at the top of Init; it waits until the screens and
    // systems are up.
    CtrlSound::LoadSystemSoundBanks(CtrlSound::GetInstance());
    BuildSkillLevelPanelStyles(GetSkillLevelPanelStyles());
    return true;
}

bool CApp::InitSystems() {
    // The device exists only after InitD3D, so this cannot move ahead of it in Init. When the
    // mount fails, QZ2D is not initialised at all.
    if (!MountWorkDrive() || !QZ2D::Initialize(m_screens.GetDevice()))
        return false;
    // Before the first frame: a lane preview's first drawn frame in music select or the course select would build the
    // software driver's code for its field's masks and quads.
    Game::PreparePlayFieldDraws();
    // And the frame where a chart first sets a background's post effect going would build it for the effect's draw.
    Graphics::DrawPostEffectsFirstStates(qz2d::GetRenderContext().GetDevice());
    platform::DebugDumpStart();
    m_videoLibrary = std::make_unique<CVideoLibraryImpl>();
    ResetEventParamsToDefaults();
    StartPerformanceMonitor();
    // Comes before the package loads below; a failure here skips them and everything after, the
    // processes included.
    if (!GraphicUtility::StartPackageLoader())
        return false;
    qz2d::LoadLanguagePacks(GetRegionCode());
    GraphicUtility::LoadIfsOfLevel(qz2d::kIfsGroupStartUp);
    platform::GetNameWordFilter().LoadFiles();
    FontManager::Initialize();
    scene::GetErrorStatus().Initialize(0);
    scene::GetErrorStatus().SetVisible(true);
    IOUtility::ConnectSettingsToDevices();
    network::CreateNetworkSystem(network::MakeMatchingService());
    // Gamedata is handed plain pointers here and in the next line. Term sets both back to null
    // before it destroys the network system, so that neither is followed afterwards.
    gamedata::SetBattleMatchingSource(&network::GetBattleMatchingSource());
    gamedata::GetReportSources().battle = &gamedata::GetBattleReportSource();
    CLive2DManager::GetInstance().Start(m_screens.GetDevice());
    return InitProcesses();
}

bool CApp::InitProcesses() {
    // m_sceneHost is declared before m_dispatcher and so outlives it, whether Term or the
    // destructor ends the dispatcher. False from Start travels up through InitSystems and makes
    // Init fail.
    m_dispatcher = std::make_unique<CProcessDispatcher>(app::GetSceneRegistry(), m_sceneHost);
    return m_dispatcher->Start();
}

void CApp::Term() {
    // The processes go first: their detaches save data and use everything below.
    m_dispatcher.reset();
    // Has to follow the reset above, since the detaches may still add saves, and comes before the
    // network and the worker pool are taken down.
    FinishCabinetRecordSaves();
    CmnSysOverlay::Destroy();
    CMenuBG2::ReleaseInstance();
    CLive2DManager::GetInstance().Release();
    gamedata::GetReportSources().battle = nullptr;
    gamedata::SetBattleMatchingSource(nullptr);
    network::DestroyNetworkSystem();
    CServerDataUpdater::GetInstance().Reset();
    network::TermServiceRequests();
    ulm_exit();
    m_videoLibrary.reset();
    ThreadedTextureLoader::ReleaseTextureManagers();
    CIndividualJacketLoader::GetInstance().ReleaseAll();
    platform::ReleaseBackgroundWorkerPool();
    CtrlSound::ReleaseInstance();
    PerformanceMonitor::GetInstance().ReserveMarks();
    GraphicUtility::StopPackageLoader();
    platform::DebugDumpStop();
    // QZ2D was given the device of m_screens, so it ends before the screens close.
    QZ2D::Terminate();
    m_screens.Close();
}

void CApp::HandleWindowMessage(display::Window& window, const display::Message& message) {
    using enum display::MessageType;
    // Registers the window during its own Create message, before the touch manager is handed that
    // same message below.
    if (message.type == Create)
        RegisterForTouches(window);

    IO::CDeviceHub& hub = IO::GetDeviceHub();
    hub.GetWindowsInput().HandleWindowMessage(message);
    hub.GetTouchManager().HandleWindowMessage(window, message);
    // A held key sends KeyDown again and again, and only the first one counts: down, repeat,
    // repeat, up sets the key once and clears it once. Keys are taken from either window, but the
    // pointer and the wish to quit only from the main one. The range test for the mouse relies on
    // the order of MessageType from MouseMove to RightButtonDoubleClick.
    if (message.type == KeyUp || (message.type == KeyDown && !message.repeat))
        framework::GetKeyTable().SetKey(message.key, message.type == KeyDown);
    else if (message.type >= MouseMove && message.type <= RightButtonDoubleClick &&
             window.GetScreen() == display::Screen::Main)
        framework::GetPointer().Set(message.x, message.y, window.Width(), window.Height(),
                                    (message.keyState & display::kLeftButtonHeld) != 0);
    else if (message.type == Close && window.GetScreen() == display::Screen::Main)
        m_quit = true;
}
