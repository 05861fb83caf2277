/*
 * Boots the program and then runs its main scenes one after another. OnAttach builds the services,
 * the game data and the resident processes; OnUpdate lets a few frames pass, starts the first
 * child and, whenever a child returns, asks for the next. StartChild may swap that choice for a
 * pending scene start, and parks the child in m_waitingChild while the old credit's records cannot
 * be forgotten yet. CallChild then prepares the scene and changes to it. m_currentId holds the
 * scene last chosen, from which the next one follows.
 */
#include "app/flows/app_main_flow.h"

#include <utility>
#include <vector>

#include "app/arena_rewards.h"
#include "app/event_modes.h"
#include "app/flows/flow_preparation.h"
#include "app/flows/main_flow_map.h"
#include "app/scene_start.h"
#include "assets/text/music_glyphs.h"
#include "framework/appeal_card_selection.h"
#include "framework/boot_marks.h"
#include "framework/frame_time.h"
#include "framework/memory_marks.h"
#include "framework/process_mail.h"
#include "framework/test_mode.h"
#include "game/world/megamix/megamix_world.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/catalog/present_db.h"
#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/cabinet_devices.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "generator/system/music_availability_cache.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"
#include "host/gfx/device.h"
#include "io/coins.h"
#include "io/developer_config.h"
#include "io/led/zones.h"
#include "io/pads.h"
#include "io/volumes.h"
#include "network/reports/cabinet_status.h"
#include "network/service/request_core.h"
#include "network/service/server_log_queue.h"
#include "platform/config.h"
#include "platform/diagnostics/shutter_log.h"
#include "print/real_generator_game_data.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/render_context.h"
#include "qz2d/text/font_ex.h"
#include "scene/attract/exception_upload.h"
#include "scene/game/alternative_game_scene.h"
#include "scene/result/arena/arena_result_panel.h"
#include "scene/result/megamix/megamix_result_panel.h"
#include "scene/result/single/single_battle_result_panel.h"
#include "sound/ctrl_sound.h"
#include "ui/background/menu_background.h"
#include "ui/overlays/notice_ticker.h"
#include "ui/overlays/system_overlay.h"
#include "ui/profile/appeal_card_font.h"

namespace {

// OnAttach creates these and OnDetach kills them from the same list, so a process added here gets
// both.
constexpr framework::SceneId kResidentProcesses[] = {
    framework::SceneId::SerialNumberDisplay, framework::SceneId::SerialNumberDisplay2,
    framework::SceneId::CreditDisplay,       framework::SceneId::NetworkInformation,
    framework::SceneId::SceneCross,          framework::SceneId::SubMonitor};
constexpr int kMusicSelectPackages[] = {229, 230, 231, 232, 233, 234, 235, 236, 237,
                                        238, 239, 240, 241, 242, 243, 364, 379, 405};
constexpr std::int64_t kLongFrameMs = 300;
/// In which the resident processes attach.
constexpr int kStartUpFrames = 2;

// Reads the words from the game data, so the registry must have been created. All words go over in
// one call, without their ids.
void PreloadTitleWordGlyphs() {
    std::vector<std::string> words;
    for (const auto& [id, word] : gamedata::GameData<CAkaNameGameData>().GetWords())
        words.push_back(word);
    AkaNameFontUtility::PreloadAllCharacters(words);
}

void SendStackedShutterLogs() {
    const ShutterLog::ShutterStackChecker& checker = ShutterLog::GetShutterStackChecker();
    for (const std::string& log : checker.OpenStackedLogs())
        network::PushShutterLog(GetServerLogQueue(), log);
    // Cleaned only after the loop, so that each log is in the queue before its file can go.
    checker.CleanFolder();
}

framework::SceneId ChooseFirstChild() {
    framework::TestModeState& testMode = framework::GetTestModeState();
    framework::SceneId first = framework::SceneId::NetworkConfirm;
    // The exchange clears the flag as it reads it, so one request leads to the test menus once.
    // The other path enters the service phase here; for TestModeFlow, PrepareForTestMode does that
    // when the child is called.
    if (std::exchange(testMode.bootToTest, false))
        first = framework::SceneId::TestModeFlow;
    else
        app::EnterServicePhase();
    // QC mode overrides either choice, but only after the flag has been used up.
    return IsQcMode() ? framework::SceneId::QcTestMenu : first;
}

}  // namespace

// The order carries dependencies: the registry has to stand before the settings, the title words
// and the resets that use game data, and the resident processes are asked for here so that they
// can attach before the first child starts.
bool CAppMainFlow::OnAttach(const framework::SceneValue&) {
    framework::GetMemoryMarks().SetEnabled(true);
    framework::GetBootMarks() = {};
    scene::GetExceptionReportUpload() = {};
    network::RestartCabinetStatusReports();
    InitServiceRequests();
    Game::InstallStageJobStarter();
    Game::InstallMegamixBattle();
    scene::InstallMegamixResultPanel();
    scene::InstallSingleBattleResultPanel();
    scene::InstallArenaResultPanel();
    app::InstallArenaModeRewards();
    print::InstallPrintQueue();
    CreateGameDataRegistry();
    ZudorizidiRuzurazo::InstallTrackGenerator();
    app::InstallEventModes();
    gamedata::FinishBackupDataInitialization();
    GetAcMarkerNumber();
    // Not before the service can tell where the cabinet stands.
    LoadDeveloperConfig();
    app::RequestConfiguredSceneStart();
    gamedata::LoadPresentDb();

    // This reference is used again near the end for the volumes, after ResetAllGameData, so the
    // settings object has to stay in place through that reset.
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    IOUtility::SetCoinCounterEnabled(true);
    IOUtility::CreateKnobTickPads();
    ApplyCameraSettings(settings.camera);
    framework::GetFrameTimeStats().longFrameThresholdMs = kLongFrameMs;
    framework::GetFrameTimeStats().Restart();

    for (const framework::SceneId resident : kResidentProcesses)
        GetMail().Send(resident, ProcessMailKind::Create);
    gamedata::SetApplicationPhase(ApplicationPhase::Service);
    ui::GetNoticeTicker().Initialize();

    ResetAllGameData();
    GetBattleProgressData()->Reset();
    assets::PreloadMusicGlyphs();
    PreloadTitleWordGlyphs();
    GetAcmFont();
    // The touch screen's pages, made in the frames after this one, would otherwise make its font set in one of them.
    FontEx::GetStaticFontSet(FontEx::Screen::Sub);
    // The main screen's glyph texture (16 MiB) is given its storage here, not in the frame that first draws its text.
    qz2d::GetRenderContext().GetDevice().PrepareTexture(FontEx::GetStaticFontSet().GetChipTexture());
    PrepareAppealCardSelection();
    GraphicUtility::LoadIfsList(kMusicSelectPackages);

    auto& closingWatch = ShopClosingUtilitySpace::GetShopClosingWatch();
    closingWatch.SetActive(true);
    closingWatch.Reset();
    IOUtility::ApplyOutputVolumes(settings.sound.volume, settings.sound.wooferVolume);
    CtrlSound::StopAll();
    IOUtility::TurnOnPopLeds();
    // A request for the test mode that came in during the boot is dropped here. The separate
    // bootToTest flag is left for ChooseFirstChild.
    framework::GetTestModeState().requested = false;
    framework::GetTestModeState().switchEnabled = true;
    SendStackedShutterLogs();
    return true;
}

void CAppMainFlow::OnDetach() {
    for (const framework::SceneId resident : kResidentProcesses) {
        // A resident that has already ended gets no kill mail.
        if (GetProcessInfo().IsAlive(resident))
            GetMail().Send(resident, ProcessMailKind::Kill);
    }
    ui::GetNoticeTicker().Release();
    CmnSysOverlay::Destroy();
    CMenuBG2::ReleaseInstance();
    // The generated track's files are unmounted while the file system still stands.
    ZudorizidiRuzurazo::CZudorizidiRuzurazoSystem::GetInstance()->Reset();
    // Comes last, so that whatever is released above can still reach the game data.
    gamedata::DestroyGameDataRegistry();
}

void CAppMainFlow::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    // Must be tested first: m_currentId already names the waiting child and no child has returned,
    // so the branches below would make the flow return in the middle of the wait.
    if (m_waitingChild) {
        if (StepGameDataResetWait())
            CallChild(*std::exchange(m_waitingChild, std::nullopt));
    } else if (childReturned) {
        // With a scene start pending, the usual successor is not even asked for. The empty
        // NextScene is only a filler, since StartChild tests the same condition and overwrites
        // both id and parameter.
        app::NextScene next = app::IsBootFinished() && app::IsSceneStartPending()
                                  ? app::NextScene{}
                                  : app::GetNextMainScene(m_currentId, result);
        StartChild(next.id, std::move(next.param));
    } else if (m_currentId != framework::SceneId::None) {
        Return();
    } else if (m_startUpFrames++ == kStartUpFrames) {
        // The counter is compared before it is raised: updates that find 0 and 1 only count, and
        // the third, which finds 2, starts the first child.
        StartChild(ChooseFirstChild(), {});
    }
}

void CAppMainFlow::StartChild(framework::SceneId id, framework::SceneValue param) {
    // The boot is marked finished before the test below, so a pending start can already replace
    // the first title. NetworkConfirm, which comes earlier, still runs as chosen.
    if (id == framework::SceneId::TitleDemoFlow || id == framework::SceneId::TestModeFlow)
        app::MarkBootFinished();
    if (app::IsBootFinished() && app::IsSceneStartPending()) {
        app::PrepareForSceneStart();
        // The dereference relies on the pending test just above. From here on the named scene
        // takes the place of the one the caller passed.
        app::SceneStart start = *app::TakeSceneStart();
        id = start.id;
        param = std::move(start.param);
    }
    // Set after the replacement, so that the next choice follows from the scene that really runs.
    m_currentId = id;
    if (app::ForgetsCredit(id)) {
        // The records wait for a request of the service's common answer that is under way before they are forgotten:
        // a silent service would hold the frame for 30 s.
        BeginGameDataResetWait();
        // Tried once at once: if nothing is under way, the child starts in this same frame.
        // Otherwise OnUpdate repeats the step on each update until it succeeds.
        if (!StepGameDataResetWait()) {
            m_waitingChild = Child{id, std::move(param)};
            return;
        }
    }
    CallChild({id, std::move(param)});
}

void CAppMainFlow::CallChild(Child child) {
    // The preparation may forget the credit, so it runs only after any wait is over, and before
    // the new child is asked for.
    app::PrepareForScene(child.id);
    ChangeChild(child.id, std::move(child.param));
}
