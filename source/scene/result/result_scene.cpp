#include "scene/result/result_scene.h"

#include "assets/pictures/jacket_loader.h"
#include "framework/sub_monitor.h"
#include "framework/test_mode.h"
#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/player/player_info.h"
#include "gamedata/rules/unlock_conditions.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "network/reports/play_reports.h"
#include "network/service/cabinet_requests.h"
#include "network/service/event_requests.h"
#include "network/service/player_requests.h"
#include "network/service/request_core.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/diagnostics/trace_ring.h"
#include "platform/text/format.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/result/panels/battle_panel_factory.h"
#include "scene/result/rewards/adventure_missions.h"
#include "scene/result/rewards/result_block.h"
#include "scene/result/rewards/track_rewards.h"
#include "scene/result/standard/standard_result_panel.h"
#include "ui/background/menu_background.h"
#include "ui/profile/skill_panel.h"
#include "ui/transition/shutter.h"

namespace {

constexpr QZ2D::Priority kShutterPriority = 23;
constexpr QZ2D::Priority kBackgroundPriority = 79;
/// A failed save is not sent again.
constexpr int kSaveRetryLimit = 0;
/// Tells this line of the trace from the other scenes' loaded lines.
constexpr int kLoadedTraceMark = 74;

enum class SaveStep { Begin, QueueTrack, WaitTrack, QueueBattle, WaitBattle, Done };

bool HasSecondPanel(ResultMode mode) {
    return mode == ResultMode::Arena || mode == ResultMode::SingleBattle;
}

framework::SubMonitorPage GetResultPage(ResultMode mode) {
    switch (mode) {
        case ResultMode::Standard: return framework::SubMonitorPage::Settings;
        case ResultMode::Megamix: return framework::SubMonitorPage::Background;
        default: return framework::SubMonitorPage::ArenaResult;
    }
}

int& GetAttachCount() {
    static int count = 0;
    return count;
}

}  // namespace

CResultScene::CResultScene() = default;
CResultScene::~CResultScene() = default;

bool CResultScene::Prepare() {
    TraceRingPrintf("CResultScene::OnAttach in");
    CrashReportPrintf("CResultScene::OnAttach %d", ++GetAttachCount());
    ShutterLog::Printf("<ResultScene Init>");
    TraceRingPrintf("CResultScene::OnAttach Init in");
    ui::GetShutter().SetPriority(kShutterPriority);
    SetupPanels();
    HoldPanelNames();
    // A member's rewards may start the adventure, whose step follows them.
    m_takesAdventureStep = gamedata::GetPlayerInfo().hasCard;
    return true;
}

void CResultScene::SetupPanels() {
    m_mode = scene::ChooseResultMode();
    m_mainPanel = scene::MakeBattlePanel(m_mode);
    if (m_mainPanel && HasSecondPanel(m_mode))
        m_secondPanel = std::make_unique<CResultAllComponentCommon>();
    if (!m_mainPanel) {
        // Without a battle panel the standard one shows the track alone.
        m_mode = ResultMode::Standard;
        m_mainPanel = std::make_unique<CResultAllComponentCommon>();
    }
    CMenuBG2::GetInstance().Show(kBackgroundPriority);
    m_runner.Start(this, &CResultScene::StateFuncShowPanels);
}

void CResultScene::HoldPanelNames() {
    // The panels' skill panels draw their names in the frames that make the panels: the font that they draw with is
    // held from here, where the play let it go, and the load lays their names out in it.
    m_panelFont = ui::HoldSkillPanelFont();
    m_panelNames.clear();
    m_mainPanel->CollectSkillPanelNames(m_panelNames);
    if (m_secondPanel)
        m_secondPanel->CollectSkillPanelNames(m_panelNames);
    // The touch screen's page plays in as the load ends, with the panels: the load lays its texts out too.
    m_subScreenTexts.clear();
    if (const framework::ISubMonitor* subMonitor = GetSubMonitorProcess(); subMonitor && IsAppModeWLK())
        subMonitor->CollectPageTexts(GetResultPage(scene::ChooseResultMode()), m_subScreenTexts);
}

CResultAllComponentCommon* CResultScene::GetStandardPanel() const {
    if (m_secondPanel)
        return static_cast<CResultAllComponentCommon*>(m_secondPanel.get());
    return m_mode == ResultMode::Standard ? static_cast<CResultAllComponentCommon*>(m_mainPanel.get()) : nullptr;
}

void CResultScene::LoadMain() {
    // The tables that the rewards, paid as the load ends, and the adventure's step read at their first use.
    ReadUnlockConditionTables();
    if (m_takesAdventureStep)
        PawletAdventure::MapTable();
    m_mainPanel->LoadData();
    if (m_secondPanel)
        m_secondPanel->LoadData();
    m_panelFont->PrepareLayouts();
    for (const std::string& name : m_panelNames)
        m_panelFont->LayoutText(name);
    m_panelFont->PrepareTexture();
    // Their textures too, which the frames that make the panels would otherwise give their storage as they clear them.
    ui::OfferSkillPanelTargets(m_panelNames.size());
    FontSet& subScreen = FontEx::GetStaticFontSet(FontEx::Screen::Sub);
    for (const std::string& text : m_subScreenTexts)
        subScreen.LayoutText(text);
    // The texts that the panels and the touch screen's page laid out as they loaded may have outgrown their sets'
    // textures: made taller here, or given those texts' chips, the frame that first draws them only binds them.
    FontEx::GetStaticFontSet().PrepareTexture();
    GetSharedF12TextFont().PrepareTexture();
    AkaNameFontUtility::GetFont().PrepareTexture();
    if (IsAppModeWLK())
        subScreen.PrepareTexture();
}

void CResultScene::OnLoadEnded() {
    // So that the next frame only builds the panels.
    PayRewards();
}

void CResultScene::PayRewards() {
    if (m_before)
        return;
    // Read before the panel writes the chart's record: the second view shows the track against it.
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    m_before = stage ? scene::GetStageChartRecord(*stage) : scene::GetEmptyChartRecord();
    m_mainPanel->PayRewards();
    // The standard view's jacket, read on the background worker for the frame that makes the view.
    if (stage && GetStandardPanel() && FindMusic(stage->musicId))
        CIndividualJacketLoader::GetInstance().ReadJacketAhead(stage->musicId, stage->difficulty,
                                                               assets::JacketSize::Normal);
}

void CResultScene::OnLoaded() {
    TraceRingPrintf("%s %s%d", GetTimeStampText().c_str(), "CResultScene::OnLoaded", kLoadedTraceMark);
    ShutterLog::Printf("<ResultScene Loaded>");
    ui::GetShutter().PlayOut(/*withSound=*/false, /*force=*/true);
    // The touch screen shows the battle's page whether or not a panel of the battle's own came.
    framework::RequestSubMonitorPage(GetResultPage(scene::ChooseResultMode()));
}

void CResultScene::OnSceneUpdate() {
    CMenuBG2::GetInstance().Update();
    m_runner.Update();
    m_mainPanel->Update();
    if (m_secondPanel)
        m_secondPanel->Update();
    if (!m_finished)
        return;
    if (m_mode != ResultMode::Megamix)
        framework::RequestSubMonitorPage(framework::SubMonitorPage::Background);
    Return(0);
}

void CResultScene::OnDraw() {
    if (!IsLoaded())
        return;
    m_mainPanel->Draw();
    if (m_secondPanel)
        m_secondPanel->Draw();
}

void CResultScene::OnSceneDetach(bool) {
    m_mainPanel.reset();
    m_secondPanel.reset();
    m_panelFont = nullptr;
    ui::DropSkillPanelTargets();
    CMenuBG2::GetInstance().Close();
    CrashReportPrintf("CResultScene::OnDetach");
}

void CResultScene::RunAdventureStep() {
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    if (!stage || !PawletAdventure::IsAvailable())
        return;
    ResultBlock block;
    (GetStandardPanel() ? static_cast<IResultAllComponent*>(GetStandardPanel()) : m_mainPanel.get())
        ->GetResultBlock(block);
    if (scene::ApplyAdventureProgress(*stage, block) && GetStandardPanel())
        GetStandardPanel()->ShowAdventurePopup();
}

void CResultScene::StateFuncShowPanels() {
    PayRewards();
    m_mainPanel->Create();
    m_mainPanel->Start();
    CMenuBG2::GetInstance().ShowOnly();
    // The standard view behind a battle's panel is hidden until it is switched to: it is made in the next frame.
    if (m_secondPanel) {
        m_runner.ChangeState(&CResultScene::StateFuncShowSecondPanel);
        return;
    }
    FinishShowingPanels();
}

void CResultScene::StateFuncShowSecondPanel() {
    static_cast<CResultAllComponentCommon*>(m_secondPanel.get())->PrepareAsSecondary(*m_before);
    FinishShowingPanels();
}

void CResultScene::FinishShowingPanels() {
    RunAdventureStep();
    if (const StageRecord* stage = gamedata::GetStageResults().GetLastStage())
        scene::RecordWeeklyMusicPlay(*stage, gamedata::GetPlayerInfo());
    m_runner.ChangeState(&CResultScene::StateFuncWaitPanel);
}

void CResultScene::StateFuncWaitPanel() {
    if (m_mainPanel->IsFinished()) {
        const bool testMode = framework::GetTestModeState().active;
        m_runner.ChangeState(testMode ? &CResultScene::StateFuncFinish : &CResultScene::StateFuncSave);
        return;
    }
    if (m_secondPanel && m_mainPanel->CanSwitchView() && IOUtility::IsBothFxTriggered()) {
        m_secondPanel->SetVisible(!m_secondPanel->IsVisible());
        m_mainPanel->SetVisible(!m_secondPanel->IsVisible());
    }
}

void CResultScene::StateFuncSave() {
    m_runner.SetFollowUpState(&CResultScene::StateFuncFinish);
    const auto& track = network::GetServiceRequest<COrbServGameSaveMusic>();
    const auto& battle = network::GetServiceRequest<COrbServGameSaveMegamix>();
    // The saves may wait behind other requests, each as long as its own: past one request's longest, the result goes
    // on, the stages that it did not see saved go with the next save.
    const SaveStep step = m_runner.GetStep<SaveStep>();
    if (step != SaveStep::Done && m_runner.GetMsInState() > network::kLongestRequestMs) {
        zel_log_warning("ResultScene", "the saves have waited %u ms for the service; the result goes on without them",
                        m_runner.GetMsInState());
        m_runner.ChangeStep(SaveStep::Done);
        return;
    }
    switch (step) {
        case SaveStep::Begin:
            m_retryCount = 0;
            m_runner.ChangeStep(SaveStep::QueueTrack);
            break;
        case SaveStep::QueueTrack:
            if (track.IsPending())
                return;
            OrbinetSetRequestGameSaveMusic();
            m_runner.ChangeStep(SaveStep::WaitTrack);
            break;
        case SaveStep::WaitTrack:
            if (track.IsPending())
                return;
            if (track.HasSucceeded()) {
                gamedata::GetStageResults().MarkSent();
            } else if (m_retryCount < kSaveRetryLimit) {
                ++m_retryCount;
                m_runner.ChangeStep(SaveStep::QueueTrack);
                return;
            } else {
                zel_log_warning("ResultScene", "the track's score was not saved; it goes with the next save");
                const StageRecord* last = gamedata::GetStageResults().GetLastStage();
                OrbinetSetRequestGameDebugLog(
                    "error",
                    FormatString("score data save failure in result scene. play_id=%d, track_num=%d",
                                 static_cast<int>(gamedata::GetCreditState().playId), last ? last->trackNumber : 0));
            }
            m_retryCount = 0;
            m_runner.ChangeStep(SaveStep::QueueBattle);
            break;
        case SaveStep::QueueBattle:
            if (battle.IsPending())
                return;
            m_runner.ChangeStep(SaveMegamixResult() ? SaveStep::WaitBattle : SaveStep::Done);
            break;
        case SaveStep::WaitBattle:
            if (battle.IsPending())
                return;
            if (battle.HasFailed() && m_retryCount < kSaveRetryLimit) {
                ++m_retryCount;
                m_runner.ChangeStep(SaveStep::QueueBattle);
                return;
            }
            m_retryCount = 0;
            m_runner.ChangeStep(SaveStep::Done);
            break;
        case SaveStep::Done:
            CMenuBG2::GetInstance().HideOnly();
            m_runner.ChangeState(m_runner.GetFollowUpState());
            m_runner.SetFollowUpState(nullptr);
            break;
    }
}

void CResultScene::StateFuncFinish() {
    m_finished = true;
}
