/*
 * Runs the closing result of a credit from attaching to leaving. OnSceneAttach gathers what the
 * load needs and sends the event save, LoadMain reads packages and textures, and OnLoaded builds
 * the panel and the windows before it starts the state runner. From then on an update runs the
 * current state first and the components after it; the states open windows and wait for them to
 * finish. The first state waits for the event save, and the exit state closes the shutter and the
 * panel before the scene returns. m_eventSaveQueued and m_courseCredit, both set on attaching,
 * decide which optional components exist.
 */
#include "scene/result/total/total_result_scene.h"

#include "assets/pictures/loose_pictures.h"
#include "assets/sound/sound_control.h"
#include "assets/text/music_glyphs.h"
#include "framework/data_error.h"
#include "framework/sub_monitor.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/credit_state.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/events/xrg_campaign_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_counts.h"
#include "gamedata/rules/unlock_conditions.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "network/peer/network_system.h"
#include "network/service/event_replies.h"
#include "network/service/event_requests.h"
#include "network/service/progress_requests.h"
#include "network/service/request_core.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/graphics/texture_file.h"
#include "platform/screen.h"
#include "qz2d/packages/package_loading.h"
#include "scene/result/standard/adventure_result_popup.h"
#include "scene/result/total/achievement_window.h"
#include "scene/result/total/adventure_walk.h"
#include "scene/result/total/extend_event_component.h"
#include "scene/result/total/print/card_print_availability.h"
#include "scene/result/total/print/card_print_window.h"
#include "scene/result/total/rewards/achievement_prizes.h"
#include "scene/result/total/rewards/mode_rewards.h"
#include "scene/result/total/skill_analyzer_component.h"
#include "scene/result/total/skill_name_dialog.h"
#include "scene/result/total/stamps/complete/comp_stamp_facilitator.h"
#include "scene/result/total/stamps/complete/comp_stamp_view.h"
#include "scene/result/total/stamps/stamp_bonus_component.h"
#include "scene/result/total/stamps/stamp_group_component.h"
#include "scene/result/total/stamps/weekly_stamp_component.h"
#include "scene/result/total/total_bonus_window.h"
#include "scene/result/total/total_result_panel.h"
#include "scene/result/total/total_result_sounds.h"
#include "scene/result/total/weekly_ranking_window.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/background/menu_background.h"
#include "ui/credit_packages.h"
#include "ui/overlays/system_overlay.h"
#include "ui/profile/player_data_panel.h"
#include "ui/profile/radar_renderer.h"
#include "ui/profile/skill_panel.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"
#include "ui/windows/music_unlock_window.h"
#include "ui/windows/please_wait_frame.h"

namespace {

constexpr QZ2D::Priority kBackgroundPriority = 78;
constexpr QZ2D::Priority kWindowPriority = 60;
constexpr QZ2D::Priority kSkillAnalyzerPriority = 65;
constexpr std::uint32_t kOverlayKind = 5;
constexpr QZ2D::Priority kOverlayPriority = 40;
constexpr std::uint32_t kWaitShownAfterFrames = 120;
constexpr int kEventSavePumps = 3;
/// The skill panels that the load's end makes: the player panel's, and after a course the skill analyzer's three
/// plates and the name dialog's two.
constexpr std::size_t kPlayerSkillPanels = 1;
constexpr std::size_t kCourseSkillPanels = 5;
/// Where the notice of a play that was not saved lies: under the title, above the panels, where the skill analyzer's
/// rows below the tracks do not reach.
constexpr int kNotSavedY = 228;
constexpr QZ2D::Priority kNotSavedPriority = 0;

// Close waits for a panel that has settled and starts the closing, WaitClosed holds until
// everything has closed, and Return ends the scene.
enum class ExitStep { Close, WaitClosed, Return };

// Counts partner entries stage by stage, not distinct players: one online opponent who stays for
// three stages counts 3. The flag picks local or online partners, and an excluded partner adds
// nothing to either count.
int CountOnlineOpponents(const CStageResultGameData& stages, bool local) {
    int count = 0;
    for (const StageRecord& stage : stages.GetStages()) {
        for (const PartnerEntry& partner : stage.GetPartners())
            count += partner.excluded ? 0 : partner.local == local;
    }
    return count;
}

}  // namespace

CTotalResultScene::CTotalResultScene() = default;
CTotalResultScene::~CTotalResultScene() = default;

void CTotalResultScene::LogState(const char* label) const {
    // States call this every frame they run, so without this test one state would fill the log
    // with the same label.
    if (!m_runner.IsFirstFrameOfState())
        return;
    DebugDumpPrintf("%s", label);
    zel_log_info(kLogCategory, "%s", label);
}

bool CTotalResultScene::OnSceneAttach(const framework::SceneValue&) {
    // The component comes first because its record supplies the campaign type and number of the
    // event save queued below.
    m_extendEvent = std::make_unique<CTotalResultExtendEventComponent>();
    m_extendEvent->Initialize(kWindowPriority);
    // Cleared before the save goes out, which marks both as asked for.
    GetXrgCampaignData().Clear();
    network::GetEventReplies().weeklyMusic = {};
    QueueEventSave(m_extendEvent->GetRecord());
    QueueCompleteSheets();
    CStageLoading& loading = ui::GetStageLoading();
    if (loading.GetState() != CStageLoading::State::Empty)
        loading.Release();
    CNetworkSystem& network = network::GetNetworkSystem();
    if (network.IsLocalActive())
        network.FinishLocalMatching();
    if (network.IsOnlineActive())
        network.FinishOnlineMatching();
    if (CtrlSound::IsSoundLoaded(Sound::Bank::System, TotalResultSound::kMatchingLoop))
        CtrlSound::Stop(Sound::Bank::System, TotalResultSound::kMatchingLoop);
    UpdateSkillCourseRecords();
    // Read here, as the player's map lives in records that only the main thread reads.
    m_mapPackages = PawletAdventure::IsAvailable() ? scene::GetAdventureMapPackageList() : std::vector<int>{};
    m_crewId = GetSelectedCrewId();
    m_crewCostume = GetCrewCharacterNumber(m_crewId);
    const StageRecord* first = gamedata::GetStageResults().GetStage(0);
    // The first stage stands for the whole credit, and a credit without stages counts as no
    // course. This has to be known before the load, which offers 1 skill panel texture normally
    // and 1 + 5 = 6 after a course.
    m_courseCredit = first && gamedata::IsCourseGauge(first->display.gaugeType);
    CollectStampCardsAhead();
    CMenuBG2::GetInstance().Show(kBackgroundPriority);
    CMenuBG2::GetInstance().ShowOnly();
    CmnSysOverlay& overlay = CmnSysOverlay::Get(kOverlayKind, CmnSysOverlay::TimerMode::Seconds, kOverlayPriority);
    overlay.SetOperation("operation_total_result");
    overlay.SetTitle("title_total_result");
    return true;
}

// The sheets are built here as the stamp step builds them, and only to find their cards: a sheet that the step then
// passes by leaves its cards unread, and a card read here and not shown is forgotten as the scene goes.
void CTotalResultScene::CollectStampCardsAhead() {
    m_stampCardsAhead.clear();
    for (const gamedata::StampSheetKind kind : {gamedata::StampSheetKind::Plain, gamedata::StampSheetKind::Grouped}) {
        for (int index = 0; index < CountStampSheets(kind); ++index) {
            // Each index gets a fresh sheet, and one that GetStampSheet refuses adds no cards. The
            // paths of both kinds gather in one list, which LoadMain then reads.
            if (StampSheet sheet; GetStampSheet(index, &sheet, kind))
                CTotalResultStampBonusComponent::CollectAppealCardPaths(sheet, m_stampCardsAhead);
        }
    }
}

void CTotalResultScene::QueueEventSave(const ExtendEventRecord& campaign) {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    // The flag stays false for a player without a card. The first state then has no save to wait
    // for, and OnLoaded makes no ranking window.
    m_eventSaveQueued = false;
    if (!player.hasCard)
        return;
    const CStageResultGameData& stages = gamedata::GetStageResults();
    network::EventSaveRecord record;
    record.cardNumber = player.cardNumber;
    record.playId = static_cast<std::int32_t>(CurrentPlayId());
    record.campaignId = campaign.type;
    record.campaignCount = campaign.number;
    record.paidWithVorlix = player.paidWithVorlix;
    record.onlineCount = CountOnlineOpponents(stages, false);
    record.localCount = CountOnlineOpponents(stages, true);
    record.startOption = static_cast<std::int32_t>(CurrentStartType());
    record.printCount = static_cast<std::int32_t>(player.printedCardCount);
    record.startTime = player.playStart;
    // Items that came from a ticket are left out: of three generated items with one from a ticket,
    // the record carries 2.
    record.generatorCount = static_cast<std::int32_t>(std::ranges::count_if(
        player.generatedItems, [](const gamedata::GeneratedItem& item) { return !item.fromTicket; }));
    // True means only that the request was taken. Whether the save succeeded is asked later, in
    // NoteUnsavedPlay.
    m_eventSaveQueued = OrbinetSetRequestGameSaveEvent(record);
    // The save goes out at once rather than at the next frames' turns of the service.
    if (m_eventSaveQueued) {
        for (int i = 0; i < kEventSavePumps; ++i)
            UpdateServiceRequests();
    }
}

void CTotalResultScene::LoadMain() {
    // A package that fails to load is recorded as a graphic data error and the load goes on, so
    // the steps below still run.
    if (!GraphicUtility::LoadIfsList(ui::GetTotalResultPackages()))
        framework::RecordDataError(framework::DataErrorKind::Graphic);
    // An empty list means that no adventure map is to be loaded, which must not count as a data
    // error.
    if (!m_mapPackages.empty() && !GraphicUtility::LoadIfsList(m_mapPackages))
        framework::RecordDataError(framework::DataErrorKind::Graphic);
    assets::PreloadMusicGlyphs();
    // The player panel, which the load's end makes, then finds its crew's icon read.
    ReadCrewIconAhead(m_crewId, m_crewCostume);
    // And the textures of its skill panels' names, which it would otherwise give their storage as it clears them.
    ui::OfferSkillPanelTargets(kPlayerSkillPanels + (m_courseCredit ? kCourseSkillPanels : 0));
    // And its radar's.
    PlayerDataPanel::OfferRadarTexture();
    // The frame that sets a stamp sheet up then shows its cards without reading them.
    for (const std::string& path : m_stampCardsAhead)
        ReadTextureAhead(path);
    // The credit's records are written before the scene attaches, and nothing else reads the tallies, the
    // catalogue's unlocks or the charts' lock flags while it loads.
    m_achievements = scene::FindCreditAchievements(gamedata::AvailableCharts());
    RunPostPlayUnlockUpdate();
}

void CTotalResultScene::OnLoaded() {
    if (IsEventEnabled(EventSwitchId::ACHIEVEMENT_ENABLE)) {
        for (const int id : m_achievements)
            gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Achievement, static_cast<std::uint32_t>(id), 2);
    }
    // Only a course credit gets these two. An analyzer that fails to initialize is dropped, so the
    // states test its pointer and go on without it; m_courseCredit stays true, and the course's
    // name can still be offered.
    if (m_courseCredit) {
        m_skillAnalyzer =
            std::make_unique<CTotalResultSkillAnalyzerComponent>(gamedata::GetPlayerInfo().selectedCourseSkillType);
        if (!m_skillAnalyzer->Initialize(kSkillAnalyzerPriority))
            m_skillAnalyzer.reset();
        m_nameDialog = std::make_unique<CTotalResultSkillNameDialog>();
        m_nameDialog->Initialize(kWindowPriority);
    }
    scene::PayModeRewards();
    m_panel = std::make_unique<CTotalResultComponent>();
    m_panel->Create();
    m_pleaseWait = std::make_unique<PleaseWaitFrame::CPleaseWaitFrame>();
    m_pleaseWait->Initialize(kWindowPriority);
    // The weekly and the stamp components below are handed this window as a plain pointer. It
    // therefore has to be made before them and destroyed after them, an order that OnSceneDetach
    // keeps.
    m_unlockWindow = std::make_unique<CMusicUnlockWindow>();
    m_unlockWindow->Initialize(kWindowPriority);
    m_bonus = std::make_unique<CTotalResultPacketBlockBonusComponent>();
    m_bonus->Initialize(kWindowPriority);
    m_weekly = std::make_unique<CTotalResultWeeklyStampBonusComponent>();
    m_weekly->Create(kWindowPriority, m_unlockWindow.get());
    m_achievementWindow = std::make_unique<CAchievementComponent>();
    m_stampBonus = std::make_unique<CTotalResultStampBonusComponent>();
    m_stampBonus->Create(kWindowPriority, m_unlockWindow.get());
    m_group = std::make_unique<CTotalResultStampGroupComponent>();
    m_group->Initialize(kWindowPriority);

    // The weekly ranking is marked as asked for by the event save, so without a queued save there
    // is no window. StateFuncWeeklyRanking takes the null pointer as a reason to pass on.
    if (m_eventSaveQueued) {
        m_ranking = std::make_unique<WeeklyRankingWindow>();
        if (!m_ranking->Initialize())
            m_ranking.reset();
    }
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->SetupTimer(kCountdownSeconds, gamedata::IsNormalOperation());
    StartSounds();
    // The runner starts last, since the states use the panel and the windows without testing most
    // of them.
    m_runner.Start(this, &CTotalResultScene::StateFuncInitialCommunication);
}

void CTotalResultScene::StartSounds() {
    // Everything is stopped before the new music and the two opening sounds start; stopping later
    // would cut them off as well.
    CtrlSound::StopAll();
    CtrlSound::SetVolume(Sound::Bank::MenuMusic, TotalResultSound::kMusic, TotalResultSound::kFullVolume);
    // A skill analyzer credit keeps the plain music even when the adventure is available.
    // StateFuncAdventureProgress starts the adventure music itself if it finds it not playing.
    const bool adventure = PawletAdventure::IsAvailable() && CurrentGameMode() != gamedata::GameMode::SkillAnalyzer;
    CtrlSound::PlayBgm(Sound::Bank::MenuMusic, adventure ? TotalResultSound::kAdventureMusic : TotalResultSound::kMusic,
                       true);
    CtrlSound::Play(Sound::Bank::System, TotalResultSound::kEnter);
    CtrlSound::Play(Sound::Bank::System, TotalResultSound::kOpen);
}

void CTotalResultScene::OnSceneUpdate() {
    // The state runs before the components, so a window that it opens or closes is updated within
    // the same frame. The pointers tested below belong to parts that a credit may lack or that a
    // later state makes; the others are set in OnLoaded and stay set until the detach.
    m_runner.Update();
    if (m_notSavedNotice)
        m_notSavedNotice->Update();
    if (m_extendEvent)
        m_extendEvent->Update();
    CMenuBG2::GetInstance().Update();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->Update();
    if (m_skillAnalyzer)
        m_skillAnalyzer->Update();
    if (m_nameDialog)
        m_nameDialog->Update();
    m_panel->Update();
    m_pleaseWait->Update();
    m_unlockWindow->Update();
    m_bonus->Update();
    m_weekly->Update();
    m_achievementWindow->UpdateWindow();
    m_stampBonus->Update();
    m_group->Update();
    if (m_completeView)
        m_completeView->Update();
    if (m_facilitator)
        m_facilitator->Update();
    if (m_adventurePopUp)
        m_adventurePopUp->Update();
    if (m_adventure)
        m_adventure->Update();
    if (m_ranking)
        m_ranking->Update();
    if (m_printAvailability)
        m_printAvailability->Update();
    if (m_printWindow)
        m_printWindow->UpdateText();
}

void CTotalResultScene::OnDraw() {
    // The panel is made in OnLoaded together with the windows drawn below without a test, so its
    // presence stands for theirs. A draw before that shows nothing.
    if (!m_panel)
        return;
    m_panel->Draw();
    if (m_notSavedNotice)
        m_notSavedNotice->Draw();
    if (m_nameDialog)
        m_nameDialog->Draw();
    m_pleaseWait->Draw();
    m_unlockWindow->Draw();
    m_bonus->Draw();
    m_weekly->Draw();
    m_achievementWindow->Draw();
    m_stampBonus->Draw();
    m_group->Draw();
    if (m_adventure)
        m_adventure->Draw();
    if (m_adventurePopUp)
        m_adventurePopUp->Draw();
    if (m_ranking)
        m_ranking->Draw();
    if (m_printWindow)
        m_printWindow->Draw();
}

void CTotalResultScene::OnSceneDetach(bool) {
    // What the load read ahead or offered and nobody took is given up here, so that it does not
    // outlast the scene.
    DropTexturesReadAhead();
    ui::DropSkillPanelTargets();
    EffectVisualizerTextureRenderer::DropOffered();
    CtrlSound::StopAll();
    CMenuBG2::GetInstance().Close();
    CmnSysOverlay::Destroy();
    m_printAvailability.reset();
    m_printWindow.reset();
    m_achievementWindow.reset();
    // The walk was made with a reference to the pop-up, so the walk has to go first.
    m_adventure.reset();
    m_adventurePopUp.reset();
    // The only component with an explicit release here, and it needs the test: the resets around
    // it accept an empty pointer, but a call through one would not.
    if (m_extendEvent)
        m_extendEvent->Release();
    m_extendEvent.reset();
    m_skillAnalyzer.reset();
    m_nameDialog.reset();
    m_weekly.reset();
    m_stampBonus.reset();
    m_group.reset();
    m_facilitator.reset();
    m_completeView.reset();
    m_ranking.reset();
    m_bonus.reset();
    m_unlockWindow.reset();
    m_pleaseWait.reset();
    m_panel.reset();
}

void CTotalResultScene::StateFuncInitialCommunication() {
    LogState("TR.StateFuncInitialCommunication");
    if (m_runner.IsFirstFrameOfState()) {
        ui::GetShutter().PlayOut();
        framework::ClearSubMonitorSearch();
        framework::RequestSubMonitorPage(framework::SubMonitorPage::Background);
    }
    // No longer pending covers a failed save as well as a successful one, so a failure does not
    // hold the player here.
    bool done = !m_eventSaveQueued || !network::GetServiceRequest<COrbServGameSaveEvent>().IsPending();
    // The limit lies above the longest time a request may take, so an ordinary request ends by
    // itself first. Past it the result goes on without the answer.
    if (!done && m_runner.GetMsInStep() > network::kLongestRequestMs) {
        zel_log_warning(kLogCategory, "the event save has waited %u ms for the service; the result goes on without it",
                        m_runner.GetMsInStep());
        done = true;
    }
    if (!done) {
        // The equality opens the notice on one frame only, the 120th of the wait. A save that is
        // answered sooner never brings it up.
        if (m_runner.GetFramesInStep() == kWaitShownAfterFrames && m_pleaseWait->IsIdle())
            m_pleaseWait->Open("text_wait");
        return;
    }
    // This runs again each frame until the notice is idle. If the answer comes while the notice is
    // still opening, it is closed once it is shown, and the intro starts only after it has gone.
    if (m_pleaseWait->IsShown())
        m_pleaseWait->Close();
    if (m_pleaseWait->IsIdle()) {
        NoteUnsavedPlay();
        Pass(&CTotalResultScene::StateFuncIntro);
    }
}

// A member whose stages or event save the service lacks is told so for the whole result, to tell the staff.
void CTotalResultScene::NoteUnsavedPlay() {
    // A guest's play is not expected to be saved, so a guest gets no notice.
    if (!gamedata::GetPlayerInfo().hasCard)
        return;
    const bool stagesSaved = !gamedata::GetStageResults().HasUnsavedStage();
    // A save that was never queued counts as not saved, and so does one that ended or was given up
    // on without success. Either this or an unsaved stage is enough for the notice, and the log
    // tells the two apart.
    const bool eventSaved = m_eventSaveQueued && network::GetServiceRequest<COrbServGameSaveEvent>().HasSucceeded();
    if (stagesSaved && eventSaved)
        return;
    zel_log_warning(kLogCategory, "the play was not saved (the stages %s, the event save %s); the player is told so",
                    stagesSaved ? "saved" : "not saved", eventSaved ? "saved" : "not saved");
    // The optional stays empty until this line, and its presence alone makes the update and the
    // draw show the notice. It is not cleared again by the states here.
    m_notSavedNotice.emplace().Setup(kNotSavedPriority, GetLocalizedText(gamedata::TextId::PlayDataNotSaved),
                                     platform::kMainScreenWidth / 2, kNotSavedY);
}

void CTotalResultScene::StateFuncExit() {
    switch (m_runner.GetStep<ExitStep>()) {
        case ExitStep::Close:
            // A panel that is still opening or counting is left to finish first. Idle is accepted
            // too, because a panel that could not be built never reaches done.
            if (!m_panel->IsDone() && !m_panel->IsIdle())
                return;
            ui::GetShutter().PlayIn(true);
            CtrlSound::Play(Sound::Bank::System, TotalResultSound::kLeave);
            CtrlSound::SetLevel(Sound::Bank::MenuMusic, TotalResultSound::kMusic, 0.0f);
            m_panel->StartOut();
            if (m_skillAnalyzer)
                m_skillAnalyzer->StartOut();
            m_runner.ChangeStep(ExitStep::WaitClosed);
            break;
        case ExitStep::WaitClosed:
            // The scene returns only when the shutter, the panel and, after a course, the skill
            // analyzer have all finished. A missing analyzer counts as finished, or a credit
            // without a course would wait here for good.
            if (ui::GetShutter().IsClosed() && m_panel->IsIdle() && (!m_skillAnalyzer || m_skillAnalyzer->IsIdle()))
                m_runner.ChangeStep(ExitStep::Return);
            break;
        case ExitStep::Return: Return(0); break;
    }
}
