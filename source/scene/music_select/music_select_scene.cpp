/*
 * Runs the music select scene from attach to detach. While data loads, the layers, the list and
 * the lane preview are built in held callbacks, spread over frames; OnLoaded then creates the
 * remaining components and starts m_runner, whose state functions steer the scene. Each frame
 * OnSceneUpdate runs the current state first and the components after it, and OnDraw draws those
 * that exist. If packages are missing, m_packagesMissing cuts all three down to the data error.
 * OnSceneDetach takes everything apart, with the lane preview after the components that were given
 * it.
 */
#include "scene/music_select/music_select_scene.h"

#include <utility>

#include "assets/pictures/jacket_loader.h"
#include "assets/sound/sound_control.h"
#include "framework/data_error.h"
#include "framework/sub_monitor.h"
#include "game/world/game_preview.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/credit_state.h"
#include "gamedata/customize/custom_bgm.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stage/stage_rules.h"
#include "host/zel/log.h"
#include "io/led/patterns.h"
#include "network/peer/network_system.h"
#include "platform/config.h"
#include "platform/diagnostics/crash_report.h"
#include "print/real_generator_game_data.h"
#include "qz2d/binders/ul_composition.h"
#include "qz2d/capture/priority_range_target.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/music_select/battle_deck_conductor.h"
#include "scene/music_select/entry_folder.h"
#include "scene/music_select/lane_preview.h"
#include "scene/music_select/matching_target_list.h"
#include "scene/music_select/model/save_ids.h"
#include "scene/music_select/music_info.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_input.h"
#include "scene/music_select/scene_layout.h"
#include "scene/music_select/sort_select.h"
#include "scene/music_select/stage_record.h"
#include "scene/music_select/zuda_rozud_list.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/adventure/mission_window.h"
#include "ui/attract_rules.h"
#include "ui/background/menu_background.h"
#include "ui/level_select/level_select.h"
#include "ui/options/option_select.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"
#include "ui/windows/drama_window.h"
#include "ui/windows/yes_no_window.h"

using namespace MusicSelectLayout;

namespace {

// Only numbers the attaches in the crash report. It outlives the scene object, and the first
// attach prints 0.
int g_attachCount = 0;

}  // namespace

CMusicSelectScene::CMusicSelectScene() = default;
// Defined here, where the component headers are included, because a unique_ptr needs the complete
// type to destroy what it owns.
CMusicSelectScene::~CMusicSelectScene() = default;

bool CMusicSelectScene::OnSceneAttach(const framework::SceneValue&) {
    CtrlSound::BgmPlayer& menuMusic = CtrlSound::GetInstance().GetBgmPlayer();
    menuMusic.Stop();
    const auto mode =
        IsBattleMode() ? CtrlSound::BgmPlayer::Mode::BattleMusicSelect : CtrlSound::BgmPlayer::Mode::MusicSelect;
    // Has to be compared before SetMode, after which the two modes would be equal and the change
    // would go unnoticed by LoadCustomMusic.
    const bool changed = menuMusic.GetMode() != mode;
    menuMusic.SetMode(mode);
    menuMusic.LoadCustomMusic(GetSelectedCustomBgm(), changed);
    CIndividualJacketLoader::GetInstance().ReleaseAll();
    // OnLoading builds the preview only once this is set again.
    m_lanePreviewLoaded = false;
    // The lane preview is made in a later frame, which would otherwise make its targets' storage and build its
    // programs.
    Game::GamePreview::Prepare();
    CrashReportPrintf("CMusicSelectScene::OnAttach %d", g_attachCount++);
    return true;
}

// Does nothing until the preview's data is there, and nothing more once the preview exists. If
// loading ends before it was built, the callback of OnLoadEnded builds it instead.
void CMusicSelectScene::OnLoading() {
    // Building the play's field for the preview takes a frame of its own.
    if (!m_lanePreview && m_lanePreviewLoaded)
        m_held.Hold([this] { MakeLanePreview(); });
}

void CMusicSelectScene::OnLoadEnded() {
    // Held until the next frame, so that their timelines start there as if they had been made then, and that frame
    // has less to build.
    m_held.Hold([this] {
        // The layers come before the list, because the list's info needs the main row to exist.
        CreateLayers();
        if (!m_lanePreview)
            MakeLanePreview();
        // The list's info takes its place on the main row.
        m_list = std::make_unique<MusicSelectComponent::CMusicList>([this] { return MakeMusicListParts(); });
        m_list->PrepareDisplay();
    });
}

// The same preview is handed to the input, the level select, the option select and the sort
// select, hence the shared pointer.
void CMusicSelectScene::MakeLanePreview() {
    m_lanePreview = std::make_shared<MusicSelectComponent::CMusicSelectLanePreview>(MakeLanePreviewCallbacks());
}

void CMusicSelectScene::OnLoaded() {
    ui::GetStageLoading().SetPriority(kStageLoadingPriority);
    // The held work must be done from here on: CreateComponents uses m_list without a test, and
    // OnLoadEnded makes the list in a held callback.
    m_held.Release();
    // Leaves before m_network and the components are set up. OnSceneUpdate and OnDraw therefore
    // test the same flag and go no further than the runner and the error picture.
    if (m_packagesMissing) {
        framework::RecordDataError(framework::DataErrorKind::Graphic);
        zel_log_warning(kLogCategory,
                        "music select could not load its data: %s; the credit ends, and no credit is "
                        "started until a restart",
                        framework::GetDataErrorText().c_str());
        ui::StopCreditsForDataError();
        ui::GetShutter().PlayOut();
        m_runner.Start(this, &CMusicSelectScene::StateFuncDataError);
        return;
    }
    m_network = &network::GetNetworkSystem();
    CtrlSound::StopBank(Sound::Bank::Preview);
    CtrlSound::GetInstance().ResetBeatCount();
    // Goes with the reset of the beat count above: an old value here would make UpdateLeds report
    // a beat that did not happen.
    m_lastBeat = 0;

    CMenuBG2& background = CMenuBG2::GetInstance();
    background.Show(kBackgroundPriority, CMenuBG2::Mode::Common);
    background.HideOnly();
    // Time left on the shared countdown picks the premium clock; SwitchPremiumClock leaves it
    // again when that time runs out.
    const bool premium = GetSharedCountdown().HasTimeLeft();
    CmnSysOverlay& overlay = CmnSysOverlay::Get(
        0, premium ? CmnSysOverlay::TimerMode::PremiumTime : CmnSysOverlay::TimerMode::Seconds, kOverlayPriority);
    overlay.SetupTimer(GetSelectionSeconds(CurrentGameMode()), gamedata::IsNormalOperation());

    // The result is not needed: the call makes the instance that OnSceneUpdate looks up with Find
    // and OnSceneDetach destroys.
    MusicSelectComponent::CMusicMatchingTargetList::GetInstance();
    // Needs the list from the held callback and the intro information, and comes before the first
    // state, which may rely on the components.
    CreateComponents();
    SetupBattleDeck();
    if (QZ2D::CLayerBase* track = GetRow(kRowTrackNumber))
        GraphicUtility::SetClipSymbol(track, "track_num_usr", kSystemPackage,
                                      GetTrackNumberSymbol(GetCurrentStageType(false)));
    SetupGauges();
    if (QZ2D::CLayerBase* main = GetRow(kRowMain))
        main->SetClipVisible("bar_usr", false);
    overlay.SetOperation("operation_ms_sel");
    overlay.SetOperationLabel(CurrentGameMode() == gamedata::GameMode::MegamixBattle ? "operation_02" : "operation_01");
    overlay.SetTitleVisible(false);
    SetupTexts();

    m_runner.Start(this, &CMusicSelectScene::StateFuncIntro);
    m_timerExtended = false;

    ui::GetShutter().SetPriority(kShutterPriority);
    gamedata::GameData<CRealGeneratorGameData>().ResumePrintJobs();
}

// Without its pictures no music can be chosen: the data error stays on the screen for a while, and the credit ends
// with the stages that it has played.
void CMusicSelectScene::StateFuncDataError() {
    constexpr std::uint32_t kShownMs = 5000;
    // Polled through m_runner, which is why OnSceneUpdate still updates the runner when the
    // packages are missing.
    if (m_runner.GetMsInState() > kShownMs)
        Return({});
}

void CMusicSelectScene::CreateComponents() {
    const int folder = MusicSelect::ChooseEntryFolder(m_intro);
    const auto sort = static_cast<int>(MusicSelect::ConvertSaveIdToSort(gamedata::GetPlayerSettings().sortType));
    m_drama = std::make_unique<CDramaWindowComponent>();
    m_drama->Initialize(0);
    m_yesNo = std::make_unique<CYesNoWindow>();
    m_yesNo->Initialize(kYesNoPriority);

    const PlayerInfo& player = gamedata::GetPlayerInfo();
    // False only if all four tests fail: a player with a card and earlier plays, no play chain, on
    // the first stage. A player without a card, or anyone on a later stage, gets true.
    const bool quiet = player.playChain != 0 || GetCurrentStageType(false) != gamedata::StageType::First ||
                       !player.hasCard || player.playCount == 0;
    // Handed over before Create, so that the list has them when it is built. The exchange leaves
    // an empty value behind, so the same statistics are not adopted twice.
    m_list->AdoptFolderStatistics(std::exchange(m_preparedStatistics, {}));
    m_list->Create(static_cast<std::uint32_t>(folder), static_cast<std::uint32_t>(sort), quiet);
    m_zudaRozud = std::make_unique<MusicSelectComponent::CZudaRozudList>();
    m_zudaRozud->Create();
    // Only needed if the list has opened in this folder, so it follows the list's Create, which
    // sets the folder and the remembered chart.
    if (IsZudaRozudFolder())
        m_zudaRozud->Setup(GetFolder(), m_list->GetRememberedChartHere().chart, true);

    m_input = std::make_unique<MusicSelectComponent::CMusicSelectInput>();
    m_input->Create(m_lanePreview);
    m_levelSelect = MusicSelectComponent::CreateLevelSelect(kLevelSelectPriority, m_lanePreview);
    m_optionSelect = std::make_shared<COptionSelect>(m_lanePreview);
    m_sortSelect = std::make_unique<MusicSelectComponent::CMusicSortSelect>();
    // The index is read back from the list, so the sort select starts from what the list really
    // uses after its Create.
    m_sortSelect->Create(m_list->GetSortIndex(), m_lanePreview);
    // Otherwise m_missions stays null, and the update and draw calls pass over it.
    if (PawletAdventure::IsAvailable() && PawletAdventure::PawAdvMissionForMusicSelect::IsWanted()) {
        m_missions = std::make_unique<PawletAdventure::PawAdvMissionForMusicSelect>(kMissionPriority);
        m_missions->SetMissions(PawletAdventure::GetCurrentMapId());
    }
}

void CMusicSelectScene::CreateLayers() {
    const std::vector<CLayerSet::Row> rows = MakeSceneLayerRows(GetCurrentStageType(false), m_intro);
    // If this fails the rows are absent, which is why users of GetRow test its result for null.
    if (!m_layers.Create(rows, 0))
        return;
    // Keeps the timelines from running before the scene is ready to show them.
    m_layers.Stop();
}

void CMusicSelectScene::OnSceneUpdate() {
    // Adds the screen refreshes since the last call, not frames: a frame that took three refreshes
    // adds 3. IsHostAnswerOverdue measures its wait with this count, so slow frames do not stretch
    // it.
    m_refreshes += static_cast<std::uint32_t>(m_refreshCounter.CountSinceLastCall());
    if (m_packagesMissing)
        return m_runner.Update();
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess(); subMonitor && IsAppModeWLK()) {
        // Follows the switch on the sub monitor's setting page, which the player can turn at any
        // time.
        if (const bool on = subMonitor->GetSettingPage().IsLanePreviewOn(); on != m_lanePreviewActive)
            m_lanePreviewActive = on;
    }
    ReadRestingJacketAhead();
    // The state runs ahead of the components, so what it asks of them takes effect in their Update
    // of the same frame.
    m_runner.Update();
    EndOverdueSelection();
    UpdateBattleDeck();

    CMenuBG2::GetInstance().Update();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->Update();
    if (auto* targets = MusicSelectComponent::CMusicMatchingTargetList::Find())
        targets->Update();
    if (m_list)
        m_list->Update();
    if (m_zudaRozud)
        m_zudaRozud->Update();
    if (m_drama)
        m_drama->Update();
    // The window stands still while the lane preview plays and goes on afterwards.
    if (m_yesNo && !(m_lanePreview && m_lanePreview->IsPlaying()))
        m_yesNo->Update();
    if (m_input)
        m_input->Update();
    if (m_levelSelect)
        m_levelSelect->Update();
    if (m_optionSelect)
        m_optionSelect->Update();
    if (m_sortSelect)
        m_sortSelect->Update();
    for (CULKazariFontMcOff& text : m_texts)
        text.UpdateFromClip();
    if (m_lanePreview)
        m_lanePreview->Update();
    if (m_missions) {
        // Only the browsing state keeps it enabled; what it leaves for is no place for missions.
        if (!m_runner.Is(&CMusicSelectScene::StateFuncSelect))
            m_missions->SetEnabled(false, false);
        m_missions->Update();
    }

    UpdateLeds();
    UpdateCategoryTexts();
    SwitchPremiumClock();
    // A search word is not looked at while the option select is busy, as it could change the list
    // behind the open options.
    if (!m_optionSelect || m_optionSelect->IsIdle())
        CheckSearchWord();
}

void CMusicSelectScene::UpdateLeds() {
    // The states that lead into or out of the selection flash without regard to the beat.
    const bool flashing = m_runner.Is(&CMusicSelectScene::StateFuncIntro) ||
                          m_runner.Is(&CMusicSelectScene::StateFuncConnect) ||
                          m_runner.Is(&CMusicSelectScene::StateFuncDecide);
    if (flashing) {
        IOUtility::UpdateLedPattern(IOUtility::LedPattern::SelectFlash);
        return;
    }
    const std::uint32_t beat = CtrlSound::GetInstance().GetBeatCount();
    // Passes on whether the count moved since the last call, not by how much: a step from 7 to 9
    // within one frame is one beat. While flashing, m_lastBeat stands still, so the first frame
    // afterwards usually reports a beat.
    IOUtility::UpdateLedPattern(IOUtility::LedPattern::Select, beat != m_lastBeat);
    m_lastBeat = beat;
}

void CMusicSelectScene::UpdateCategoryTexts() {
    if (!m_list)
        return;
    // Read each frame: a name is not copied, as a long one would be allocated anew.
    const std::string_view first = m_list->GetOpenFolderName(0);
    const std::string_view second = m_list->GetOpenFolderName(1);
    // A string_view need not end in a zero, so the length goes along as the precision, which
    // printf formats expect as an int.
    m_texts[kCategory1].SetTextF("%s%.*s", kCategoryStyle, static_cast<int>(first.size()), first.data());
    m_texts[kCategory2].SetTextF("%s%.*s", kCategoryStyle, static_cast<int>(second.size()), second.data());
    // At the top of the tree no folder is open, and an empty chip would look like a missing name.
    if (QZ2D::CLayerBase* row = GetRow(kRowCategorySort)) {
        row->SetClipVisible("category_01_usr", !first.empty());
        row->SetClipVisible("category_02_usr", !second.empty());
    }
}

void CMusicSelectScene::SwitchPremiumClock() {
    constexpr std::uint32_t kAfterPremiumSeconds = 15;
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    // Runs each frame and acts only while the premium clock is still showing and the shared time
    // is used up. Other modes, a missing overlay and remaining time all leave the clock alone.
    if (CurrentGameMode() != gamedata::GameMode::PremiumTime || !overlay || !overlay->IsPremiumClock() ||
        GetSharedCountdown().HasTimeLeft())
        return;
    overlay->LeavePremiumClock(kAfterPremiumSeconds);
}

void CMusicSelectScene::OnDraw() {
    // None of the components is set up in this case, so only the error is drawn.
    if (m_packagesMissing)
        return ui::DrawDataError();
    if (m_list)
        m_list->Draw();
    if (m_zudaRozud)
        m_zudaRozud->Draw();
    // Exists only after SetupMegamixDeck, so other modes skip it.
    if (m_megamixDeck)
        m_megamixDeck->Draw();
    if (m_drama)
        m_drama->Draw();
    if (m_input)
        m_input->Draw();
    if (m_levelSelect)
        m_levelSelect->Draw();
    if (m_optionSelect)
        m_optionSelect->Draw();
    if (m_sortSelect)
        m_sortSelect->Draw();
    if (m_yesNo)
        m_yesNo->Draw();
    if (m_lanePreview)
        m_lanePreview->Draw();
    if (m_missions)
        m_missions->Draw();
    for (CULKazariFontMcOff& text : m_texts)
        text.Draw();
    DrawSecretCommands();
}

void CMusicSelectScene::OnSceneDetach(bool) {
    m_missions.reset();
    m_levelSelect.reset();
    m_sortSelect.reset();
    m_zudaRozud.reset();
    m_drama.reset();
    m_list.reset();
    m_input.reset();
    m_optionSelect.reset();
    // Follows the reset of the option select, which may still use the cached textures until then.
    COptionSelect::ReleaseTextureCache();
    m_megamixDeck.reset();
    MusicSelectComponent::CMusicMatchingTargetList::DestroyInstance();
    CmnSysOverlay::Destroy();
    CMenuBG2::GetInstance().Close();
    // The network system is not owned here, so only the pointer is cleared. IsMatchingOpen and the
    // other peer methods that test it then report no session.
    m_network = nullptr;
    m_layers.Release();
    m_yesNo.reset();
    // Comes after the input, the level select, the option select and the sort select, which were
    // given this preview. Being shared, it is freed only when its last holder lets go.
    m_lanePreview.reset();
    m_arenaInfo.reset();
    CPriorityRangeRenderTarget::DropPreparedTextures();
    ResetStageLockValues();
    CrashReportPrintf("CMusicSelectScene::OnDetach");
}
