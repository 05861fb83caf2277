/*
 * Runs the arena result screen as a chain of states, from the entry sound to the flag that marks
 * the panel finished. Start hands over to Main, which shows the summary and rank windows after the
 * final stage and then the result rows; the Kelvance count, the unlock window and the wait for the
 * Start switch follow. That wait leads either to a chart choice or straight to the hand-over for
 * the next stage, and both end in StateFuncEnd. The arena progress decides the branches, and the
 * steps poll layers, windows and the network without blocking.
 */
#include <algorithm>

#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/battle/arena_progress.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/switches/event_switch.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "network/peer/network_system.h"
#include "scene/result/arena/arena_result_panel.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_component.h"
#include "ui/level_select/level_select.h"
#include "ui/overlays/system_overlay.h"
#include "ui/profile/arena_rank_icon.h"

namespace {

namespace Bank = Sound::Bank;

constexpr int kResultMusic = 11;
constexpr int kEntrySound = 2;
constexpr int kSummarySound = 10;
constexpr int kPanelSound = 7;
constexpr int kConnectSound = 5;
constexpr int kConnectEndSound = 4;
constexpr int kSecondPlaceVoice = 7;
constexpr int kWinVoice = 4;
constexpr int kLoseVoice = 5;
constexpr QZ2D::Priority kRankupPriority = 31;
constexpr QZ2D::Priority kKelvanceRisePriority = 35;
constexpr QZ2D::Priority kConnectTextPriority = 29;
constexpr std::uint32_t kSummaryPauseMs = 2000;
constexpr std::uint32_t kNextStageSeconds = 10;
constexpr std::uint32_t kMinLoadingSeconds = 5;
constexpr std::uint32_t kLoadingSeconds = 10;
constexpr const char* kLogCategory = "CResultAllComponentArena";
// Goes to StartSync from two places: the Rows step when no stage follows, and the Alive step when
// one does.
constexpr int kSyncFrames = 7200;
/// The match flag under which nobody chooses the next stage's chart.
constexpr std::uint32_t kFixedChartFlag = 1;
/// The music that stands in for a next stage outside the tables, when the service names none.
constexpr int kDefaultMusic = 87;
constexpr std::uint32_t kNoMusicId = 0xFFFFFFFF;

// A stage inside the battle takes Timer, then Rows. The final takes Timer, Summary, either Pause
// or Rankup, SummaryOut, then Rows.
enum class MainStep { Timer, Summary, Pause, Rankup, SummaryOut, Rows };
enum class KelvanceStep { Rise, Done };
enum class UnlockStep { Window, Done };
enum class OperationStep { Start, Wait, Decide };
enum class LevelStep { Open, Choosing, Decided };
enum class NextStep { Window, Alive, Sync, WindowOut, HandOver };

bool IsMatchingOpen() {
    const CNetworkSystem& peers = network::GetNetworkSystem();
    return peers.IsLocalActive() || peers.IsOnlineActive();
}

// Empty when the progress has no music for a coming stage; the states below take that as "no next
// stage" and skip the chart choice and the keep-alive.
std::optional<MusicPick> NextStageMusic() {
    return GetBattleProgressData()->GetArenaProgress()->GetCurrentStageMusic();
}

/// A chart outside the five slots, other than "any chart", is the first.
int NormaliseChart(int chart) {
    // Values up to the maximum, negative ones included, pass unchanged, and so does the "any
    // chart" value, which lies above the range and needs its own test.
    return chart > gamedata::kChartMaximum && chart != gamedata::kNoChart ? gamedata::kChartNovice : chart;
}

/// A next stage outside the tables offers the service's stand-in music.
int LevelSelectMusic(int musicId) {
    const auto id = static_cast<std::uint32_t>(musicId);
    if (id < static_cast<std::uint32_t>(gamedata::kMusicIdCount) || id == kNoMusicId)
        return musicId;
    // Zero doubles as "not set", so a service value of 0 falls through to kDefaultMusic.
    const int standIn = GetEventParam(EventSwitchId::DEFAULT_MUSIC_ID, 0);
    return standIn != 0 ? standIn : kDefaultMusic;
}

void LampsOff() {
    IOUtility::GetButtonLamps().SetAll(IOUtility::LampMode::Off);
}

}  // namespace

void CResultAllComponentArena::StateFuncStart() {
    CtrlSound::StopAll();
    // Volume and level are set even in the final, where the music does not start yet: the Summary
    // step plays it together with the voice, and by then StopAll has silenced what came before.
    CtrlSound::SetVolume(Bank::MenuMusic, kResultMusic, CtrlSound::kFullVolume);
    CtrlSound::SetLevel(Bank::MenuMusic, kResultMusic, kMusicLevel);
    if (!m_final)
        CtrlSound::Play(Bank::MenuMusic, kResultMusic, true);
    CtrlSound::Play(Bank::TransitionOut, kEntrySound);
    // Counted at the final stage only, so a battle of several stages adds one and not one for each
    // result screen. The state leaves in the same call, which keeps it from counting again on the
    // next frame.
    if (m_final)
        gamedata::AddPlayerParam(gamedata::Param::ArenaBattlesFinished);
    m_runner.ChangeState(&CResultAllComponentArena::StateFuncMain);
}

void CResultAllComponentArena::StateFuncMain() {
    QZ2D::CLayerBase* main = GetMainLayer();
    QZ2D::CLayerBase* summary = GetSummaryLayer();
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    auto& voices = CtrlSound::GetInstance().GetVoicePlayer();
    switch (m_runner.GetStep<MainStep>()) {
        case MainStep::Timer:
            // In the final the timer stays hidden here, since the summary comes first; SummaryOut
            // shows it instead.
            if (!m_final && overlay) {
                overlay->SetTimerVisible(true);
                overlay->ShowTimer();
            }
            m_runner.ChangeStep(m_final ? MainStep::Summary : MainStep::Rows);
            break;
        case MainStep::Summary:
            if (m_runner.IsFirstFrameOfStep()) {
                if (summary) {
                    summary->SetFrame(0, true, true);
                    summary->SetPlayRate(1.0f);
                    summary->Play(true);
                }
                CtrlSound::Play(Bank::Big, kSummarySound);
                SetupOwnSummary();
            }
            // Once the own result is in, even when a slow frame skips the label.
            if (!m_summaryVoiced && IsPast(summary, "info_in")) {
                // This latch is needed because the label stays passed on later frames; without it
                // the music and the voice would start again on each of them.
                m_summaryVoiced = true;
                CtrlSound::Play(Bank::MenuMusic, kResultMusic, true);
                // Second place has a line of its own from another voice category. First place gets
                // the win voice, and any other place, such as third, the lose voice.
                if (m_ownPlace == 2)
                    voices.Play(assets::VoiceCategory::vo001_14_megamix, kSecondPlaceVoice);
                else
                    voices.Play(assets::VoiceCategory::vo001_13_system, m_ownPlace == 1 ? kWinVoice : kLoseVoice);
            }
            if (IsPast(summary, "loop")) {
                // Fills the queue once, since the step changes right after it. With no kinds the
                // summary rests for kSummaryPauseMs; otherwise the rank windows take that time and
                // Pause is left out.
                for (const scene::RankupKind kind : scene::GetBattleRankupKinds(GetBattleProgressData()->GetKind()))
                    m_rankupKinds.push_back(kind);
                m_runner.ChangeStep(m_rankupKinds.empty() ? MainStep::Pause : MainStep::Rankup);
            }
            break;
        case MainStep::Pause:
            if (m_runner.GetMsInStep() > kSummaryPauseMs)
                m_runner.ChangeStep(MainStep::SummaryOut);
            break;
        case MainStep::Rankup:
            if (m_runner.IsFirstFrameOfStep()) {
                // Shows one window per visit and takes its kind off the queue. With two kinds, the
                // first visit leaves one, so the step is entered again as a new first frame; the
                // second visit leaves none, so SummaryOut follows. The assignment also frees the
                // window before it.
                m_rankup = std::make_unique<CResultArenaRankupWindow>(m_rankupKinds.front());
                m_rankupKinds.pop_front();
                if (m_rankup->Initialize(kRankupPriority))
                    m_rankup->Open();
                // The window opens with the next frame: until then it still reads as idle.
                break;
            }
            if (m_rankup->IsIdle())
                m_runner.ChangeStep(m_rankupKinds.empty() ? MainStep::SummaryOut : MainStep::Rankup);
            break;
        case MainStep::SummaryOut:
            if (m_runner.IsFirstFrameOfStep() && summary)
                summary->SetFrameLabel("out", false, true);
            if (IsPast(summary, "out_end")) {
                // The final's late counterpart of the Timer step: operation label and timer appear
                // once the summary has played out.
                if (overlay) {
                    overlay->SetOperationVisible(true);
                    overlay->SetOperationLabel("operation_03");
                    overlay->SetTimerVisible(true);
                    overlay->ShowTimer();
                }
                m_runner.ChangeStep(MainStep::Rows);
            }
            break;
        case MainStep::Rows:
            if (m_runner.IsFirstFrameOfStep()) {
                // With no next stage, StateFuncNextStage goes past its Alive step, which would
                // otherwise start the sync. It is started here instead, and the Sync step later
                // waits for this one.
                if (!NextStageMusic())
                    network::GetNetworkSystem().StartSync(kSyncFrames);
                if (main) {
                    main->SetFrame(0, true, true);
                    main->SetPlayRate(1.0f);
                    main->Play(true);
                }
                // Restarts the rank pictures on the same frame as the main layer, so that both
                // animations run from their beginning together. A row may have no rank.
                for (Row& row : m_rows) {
                    if (row.rank)
                        row.rank->Replay();
                }
                CtrlSound::Play(Bank::TransitionIn, kPanelSound);
                // The final has already spoken in the Summary step, so a second voice here would
                // talk over it or repeat the verdict.
                if (!m_final)
                    voices.Play(assets::VoiceCategory::vo001_14_megamix, m_voice);
                // With no unlock window and no Kelvance count to wait for, the result view
                // switches at once. In the other cases StateFuncOperation does it after they are
                // done; it makes the same call every time, so the early one must be harmless to
                // repeat.
                if (m_rewards.unlocks.empty() && !m_kelvanceUp)
                    SwitchResultType(true);
            }
            if (!IsPast(main, "loop"))
                break;
            // The rows stay up until the voice player reports its wait as over; a press of Start
            // is passed in as part of that question.
            if (!voices.IsWaitOver(IOUtility::IsTriggered(IOUtility::Switch::Start)))
                break;
            // Both ways meet in StateFuncUnlock, so turning the event off leaves out the count and
            // nothing else.
            if (IsEventEnabled(EventSwitchId::KELVANCE_ENABLE))
                m_runner.ChangeState(&CResultAllComponentArena::StateFuncKelvance);
            else
                m_runner.ChangeState(&CResultAllComponentArena::StateFuncUnlock);
            break;
    }
}

void CResultAllComponentArena::StateFuncKelvance() {
    switch (m_runner.GetStep<KelvanceStep>()) {
        case KelvanceStep::Rise:
            // Without a display or a rise there is nothing to count and the step falls through to
            // Done. IsStarted keeps SetValue to one call, as this code runs again on each frame
            // until the count has finished.
            if (m_ownKelvance && m_kelvanceUp) {
                if (!m_ownKelvance->IsStarted())
                    m_ownKelvance->SetValue(static_cast<int>(gamedata::GetPlayerInfo().kelvanceTotal),
                                            kKelvanceRisePriority);
                if (!m_ownKelvance->IsFinished())
                    break;
            }
            m_runner.ChangeStep(KelvanceStep::Done);
            break;
        case KelvanceStep::Done: m_runner.ChangeState(&CResultAllComponentArena::StateFuncUnlock); break;
    }
}

void CResultAllComponentArena::StateFuncUnlock() {
    switch (m_runner.GetStep<UnlockStep>()) {
        case UnlockStep::Window:
            // Opening and asking for idle are on separate frames on purpose: a window that has
            // just been opened can still read as idle, and the state would leave before it was
            // seen.
            if (m_runner.IsFirstFrameOfStep())
                m_unlockWindow.Open(m_rewards.unlocks);
            else if (m_unlockWindow.IsIdle())
                m_runner.ChangeStep(UnlockStep::Done);
            break;
        case UnlockStep::Done: m_runner.ChangeState(&CResultAllComponentArena::StateFuncOperation); break;
    }
}

void CResultAllComponentArena::StateFuncOperation() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    switch (m_runner.GetStep<OperationStep>()) {
        case OperationStep::Start:
            SwitchResultType(true);
            if (overlay) {
                overlay->AllowHeadphoneKeys(true);
                overlay->ResumeTimer();
            }
            m_runner.ChangeStep(OperationStep::Wait);
            break;
        case OperationStep::Wait:
            // A missing overlay counts as time up. Without a timer the screen would otherwise wait
            // for Start with no limit.
            if (IOUtility::IsTriggered(IOUtility::Switch::Start) || !overlay || overlay->IsTimeUp()) {
                if (overlay)
                    overlay->HoldTimer();
                m_switchable = false;
                m_runner.ChangeStep(OperationStep::Decide);
            }
            break;
        case OperationStep::Decide: {
            const auto battle = GetBattleProgressData();
            const ArenaProgress& arena = *battle->GetArenaProgress();
            const std::optional<int> picker = arena.GetCurrentStageKey();
            // The chart stays when the match fixes it, when this player picked the stage, or when
            // no stage follows. For example, with flags 0, own slot 1 and picker 3 the player
            // chooses a chart for the picked music; with picker 1 the chart stays. An empty picker
            // does not keep the chart by itself.
            const bool keepsChart = (arena.GetMatchFlags() & kFixedChartFlag) != 0 ||
                                    (picker && *picker == battle->GetOwnSlot()) || !arena.GetCurrentStageMusic();
            if (!keepsChart) {
                zel_log_info(kLogCategory, "the next stage's chart is chosen here");
                m_runner.ChangeState(&CResultAllComponentArena::StateFuncLevelSelect);
                break;
            }
            zel_log_info(kLogCategory, "the next stage keeps its chart");
            // Ten seconds remain on the clock if a stage follows, and none if the battle is over.
            if (overlay)
                overlay->SetTimeLeft(arena.GetCurrentStageMusic() ? kNextStageSeconds : 0);
            m_runner.ChangeState(&CResultAllComponentArena::StateFuncNextStage);
            break;
        }
    }
}

void CResultAllComponentArena::StateFuncLevelSelect() {
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    const std::optional<MusicPick> next = NextStageMusic();
    switch (m_runner.GetStep<LevelStep>()) {
        case LevelStep::Open:
            if (m_runner.IsFirstFrameOfStep()) {
                // The level range acts on the shared music records, so it has to be lifted again.
                // Every way out of this state runs through the Decided step, which does that.
                records.ApplyLevelRange(gamedata::GetBattleLevelRange());
                framework::RequestSubMonitorPage(framework::SubMonitorPage::Settings);
                if (overlay) {
                    overlay->SetTimeLeft(0);
                    overlay->ResumeTimer();
                }
                if (m_levelSelect && next)
                    m_levelSelect->Open({static_cast<std::uint32_t>(LevelSelectMusic(next->musicId)),
                                         static_cast<std::uint32_t>(NormaliseChart(next->chart))},
                                        true);
                break;
            }
            // A window that could not open leaves the stage its drawn chart.
            if (!m_levelSelect || !next || m_levelSelect->IsClosed())
                m_runner.ChangeStep(LevelStep::Decided);
            else if (m_levelSelect->IsSelecting())
                m_runner.ChangeStep(LevelStep::Choosing);
            break;
        case LevelStep::Choosing:
            // No null check is needed, because the Open step enters Choosing only with an existing
            // window. Closing without a decision also ends the step.
            if (m_levelSelect->GetResult().first == MusicSelectComponent::CLevelSelect::Result::Decided ||
                m_levelSelect->IsClosed())
                m_runner.ChangeStep(LevelStep::Decided);
            break;
        case LevelStep::Decided: {
            if (overlay)
                overlay->HoldTimer();
            // A missing window yields None, so the test below fails and the stage's chart stays
            // untouched.
            const auto result = m_levelSelect ? m_levelSelect->GetResult()
                                              : std::pair{MusicSelectComponent::CLevelSelect::Result::None, 0u};
            if (next && result.first == MusicSelectComponent::CLevelSelect::Result::Decided) {
                // The same substitution as when the window opened, so the chart is tested against
                // the music that the player saw. If FindFreeChart returns nothing, the progress
                // keeps the chart it had.
                const int music = LevelSelectMusic(next->musicId);
                const auto free = FindFreeChart(NormaliseChart(static_cast<int>(result.second)),
                                                [music](int chart) { return IsChartFree(music, chart); });
                if (free)
                    GetBattleProgressData()->GetArenaProgress()->SetCurrentStageChart(*free);
            }
            // Lifts the range set in the Open step; left in place, it would go on limiting the
            // records after this screen.
            records.ApplyLevelRange(std::nullopt);
            m_runner.ChangeState(&CResultAllComponentArena::StateFuncNextStage);
            break;
        }
    }
}

void CResultAllComponentArena::StateFuncNextStage() {
    QZ2D::CLayerBase* connect = GetConnectLayer();
    CNetworkSystem& peers = network::GetNetworkSystem();
    if (connect && !m_connectText)
        m_connectText = MakeText(connect, "text_usr", kConnectTextPriority, TextAlign::kCentered, 0,
                                 GetLocalizedText(gamedata::TextId::WaitingForOpponents));
    switch (m_runner.GetStep<NextStep>()) {
        case NextStep::Window:
            if (m_runner.IsFirstFrameOfStep()) {
                ui::ShowLayerFrom(connect, "in");
                CtrlSound::Play(Bank::TransitionIn, kConnectSound);
            }
            if (IsPast(connect, "in_end")) {
                LampsOff();
                // Alive needs both connected opponents and a stage to load. Anything else goes
                // directly to Sync, which leaves at once when matching is closed.
                m_runner.ChangeStep(IsMatchingOpen() && NextStageMusic() ? NextStep::Alive : NextStep::Sync);
            }
            break;
        case NextStep::Alive:
            // Tells the others that this cabinet is ready, and keeps the links from timing out during the load.
            peers.RefreshKeepAlive();
            peers.StartSync(kSyncFrames);
            CtrlSound::Play(Bank::Loop, Sound::kWaitingHum, true);
            m_runner.ChangeStep(NextStep::Sync);
            break;
        case NextStep::Sync:
            // Besides a finished sync, closed matching or a lost link ends the wait, so that a
            // cabinet whose opponents have gone does not hang here.
            if (!IsMatchingOpen() || !peers.IsLinkActive() || peers.IsSyncDone())
                m_runner.ChangeStep(NextStep::WindowOut);
            break;
        case NextStep::WindowOut:
            if (m_runner.IsFirstFrameOfStep()) {
                // Sent even when Alive was skipped and the hum never began.
                CtrlSound::Stop(Bank::Loop, Sound::kWaitingHum);
                CtrlSound::Play(Bank::TransitionOut, kConnectEndSound);
                if (connect)
                    connect->SetFrameLabel("out", true, true);
                // Starts reading the jacket while the window is still closing, ahead of Begin in
                // the HandOver step.
                m_handOver.ReadJacketAhead();
            }
            if (IsPast(connect, "out_end")) {
                if (connect)
                    connect->Stop(false);
                m_connectText.reset();
                m_runner.ChangeStep(NextStep::HandOver);
            }
            break;
        case NextStep::HandOver: {
            if (m_runner.IsFirstFrameOfStep())
                m_handOver.Begin(kResultMusic);
            // After a chart choice that ran into its extra time, the count keeps what was left of it.
            const auto seconds = [this] {
                // Ten seconds as a rule. If the chart choice ran out of time, the remaining count
                // is clamped to 5 to 10: 3 left gives 5, 8 stays 8, and 25 gives 10.
                const CmnSysOverlay* overlay = CmnSysOverlay::Find();
                return m_levelSelect && m_levelSelect->IsTimeUpLocked() && overlay
                           ? std::clamp(overlay->GetTimeLeft(), kMinLoadingSeconds, kLoadingSeconds)
                           : kLoadingSeconds;
            };
            if (m_handOver.Update(seconds))
                m_runner.ChangeState(&CResultAllComponentArena::StateFuncEnd);
            break;
        }
    }
}

void CResultAllComponentArena::StateFuncEnd() {
    // The runner can call this state again after it has finished; the guard keeps the hiscore and
    // the sound fade to a single run.
    if (m_finished)
        return;
    if (const StageRecord* stage = gamedata::GetStageResults().GetLastStage())
        KeepOwnHiscore(stage->score, stage->exScore);
    LampsOff();
    IOUtility::ResetLedColors();
    CtrlSound::FadeOutAll();
    m_finished = true;
}
