/*
 * Ends a play: offers a continue, saves the play data, then either goes on with the same card or
 * logs it out. The states follow one another in m_runner: start, question, save, an optional
 * logout, and the end. The answer to the question and the outcome of the save are kept in members,
 * and both must be positive for a continue. The credit's continuePlay flag carries the decision on
 * to OnDetach and to the next card entry, so it has to be set before this scene returns.
 */
#include "scene/card_entry/card_out/card_out_scene.h"

#include "assets/sound/sound_control.h"
#include "framework/data_error.h"
#include "gamedata/credit_state.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "host/ulm/card_manager.h"
#include "host/ulm/orbcoin.h"
#include "host/ulm/system.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "network/reports/play_reports.h"
#include "network/service/cabinet_requests.h"
#include "network/service/library_calls.h"
#include "network/service/player_requests.h"
#include "platform/clock.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/math/random.h"
#include "qz2d/packages/package_loading.h"
#include "scene/card_entry/common/card_manager_call.h"
#include "scene/card_entry/common/entry_sounds.h"
#include "scene/card_entry/common/menu_music.h"
#include "scene/card_entry/common/service_waits.h"
#include "sound/ctrl_sound.h"
#include "ui/background/menu_background.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"

using namespace scene;

namespace {

constexpr const char* kLogCategory = "CardOut";
constexpr int kPackages[] = {53, 54, 4, 5, 214};
constexpr std::uint32_t kOverlayKind = 7;
constexpr QZ2D::Priority kOverlayPriority = 40;
constexpr QZ2D::Priority kBackgroundPriority = 60;
constexpr QZ2D::Priority kWindowPriority = 50;

constexpr std::uint32_t kQuestionDelayFrames = 40;
constexpr std::uint32_t kQuestionSeconds = 10;
constexpr std::uint32_t kRepeatAfterFrames = 30;
constexpr std::uint32_t kVoiceWaitMs = 10000;

constexpr int kAprilEventCrew = 118;
constexpr int kLastCrew = 164;

enum TotalResultVoice : int { kAnotherPlay = 0, kAnotherPlayToo = 1, kSeeYou = 2, kSaved = 3 };
enum class SaveStep { Opening, Saving, Result, Closing };

// With stopFirst a line cuts off the one being spoken; without it the line goes through the
// player's ordinary Play.
void PlayTotalResultVoice(int line, bool stopFirst) {
    CtrlSound::ExclusiveVoicePlayer& voices = CtrlSound::GetInstance().GetVoicePlayer();
    if (stopFirst)
        voices.PlayNow(assets::VoiceCategory::vo001_11_totalresult, line);
    else
        voices.Play(assets::VoiceCategory::vo001_11_totalresult, line);
}

/// The April event lends the player its crew for the play: it goes back at card-out.
void SettleAprilCrew() {
    const int crew = gamedata::GetPlayerParam(gamedata::Param::SelectedCrew);
    // The stored crew goes back to 0 along with the swap. At the next login during the event
    // ApplyProfileDefaults finds that 0 and lends crew 118 again.
    if (crew == kAprilEventCrew) {
        gamedata::SetPlayerParam(gamedata::Param::SelectedCrew,
                                 gamedata::GetPlayerParam(gamedata::Param::CrewBeforeAprilEvent));
        gamedata::SetPlayerParam(gamedata::Param::CrewBeforeAprilEvent, 0);
        return;
    }
    // A player who ended on another crew keeps it, and the nonzero value stored here stops the
    // next login from lending the event crew. The crew must be within 1 to 164 and not disabled,
    // unless the ignore list names it too; otherwise the default crew is stored.
    const bool allowed = crew >= 1 && crew <= kLastCrew &&
                         (EventParamContains(EventSwitchId::CHARACTER_IGNORE_DISABLE, crew) ||
                          !EventParamContains(EventSwitchId::CHARACTER_DISABLE, crew));
    gamedata::SetPlayerParam(gamedata::Param::CrewBeforeAprilEvent, allowed ? crew : gamedata::kDefaultCrew);
}

}  // namespace

namespace scene {

// With a limit of 2 the question comes after 0 and 1 continues but not after 2, and a limit of 0
// never offers one. The limit is tested for being positive before the cast, because a negative one
// would turn into a huge unsigned number.
bool IsContinueOffered(std::int32_t limit, std::uint32_t continues) {
    return limit == gamedata::ContinueSettings::kUnlimited ||
           (limit > 0 && static_cast<std::uint32_t>(limit) > continues);
}

}  // namespace scene

bool CCardOutScene::OnAttach(const framework::SceneValue& /*param*/) {
    static int attachCount = 0;
    CrashReportPrintf("CCardOutScene::OnAttach %d", ++attachCount);
    CBaseScene::OnAttach();
    // A failed load is recorded as a data error and refuses the attach before the overlay, the
    // windows and the state machine are set up.
    if (!GraphicUtility::LoadIfsList(kPackages)) {
        framework::RecordDataError(framework::DataErrorKind::Graphic);
        return false;
    }
    gamedata::GetPlayerSettings().KeepHeadphoneStep(static_cast<std::uint8_t>(GetHeadphoneVolumeStep()));
    m_overlay = &CmnSysOverlay::Get(kOverlayKind, CmnSysOverlay::TimerMode::Seconds, kOverlayPriority);
    m_overlay->SetTitleVisible(false);
    m_overlay->SetOperationVisible(false);
    CMenuBG2::GetInstance().Show(kBackgroundPriority);
    m_saveWindow.Initialize(kWindowPriority);
    m_continueQuestion.Initialize(kWindowPriority);
    // Its waits for the service and the card manager are times.
    m_runner.CountRefreshes();
    m_runner.Start(this, &CCardOutScene::StateFuncCardOutStart);
    gamedata::GetPlayerInfo().playEnd = static_cast<std::uint64_t>(platform::GetLocalTimeMs());
    // Happens before the save request is sent, so the saved profile holds the player's own crew
    // and not the borrowed one.
    if (IsEventEnabled(EventSwitchId::APRIL_MIRELLE))
        SettleAprilCrew();
    ui::GetShutter().PlayOut(true, true);
    RestartMenuMusic();
    return true;
}

void CCardOutScene::OnDetach() {
    // Waits before anything is released, so that a card manager call does not outlive the scene
    // that started it.
    WaitCardManagerIdle();
    m_saveWindow.Release();
    m_continueQuestion.Release();
    gamedata::GetPlayerInfo().cardOutSaved = m_saveOk;
    // For a continue the sound plays on, and the base class is told so through its argument.
    // Otherwise all sound fades out as the scene leaves.
    const bool continuing = gamedata::GetCreditState().continuePlay;
    if (!continuing)
        CtrlSound::FadeOutAll();
    CBaseScene::OnDetach(!continuing);
    zel_log_info(kLogCategory, "CCardOutScene::OnDetach");
}

void CCardOutScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseScene::OnUpdate(childReturned, result);
    // The states run before the windows, so a window opened by a state gets its first update in
    // the same frame, and the state sees the effect when it checks the window in the next one.
    m_runner.Update();
    if (m_overlay)
        m_overlay->Update();
    CMenuBG2::GetInstance().Update();
    m_saveWindow.Update();
    m_continueQuestion.Update();
}

void CCardOutScene::OnDraw() {
    CMenuBG2::GetInstance().Draw();
    m_saveWindow.Draw();
    m_continueQuestion.Draw();
}

void CCardOutScene::StateFuncCardOutStart() {
    m_overlay->ShowTimer();
    CMenuBG2::GetInstance().ShowOnly();
    m_runner.ChangeState(&CCardOutScene::StateFuncContinueQuestion);
}

void CCardOutScene::StateFuncContinueQuestion() {
    enum class Step { Delay, Opening, Asking, Answered };
    CreditState& credit = gamedata::GetCreditState();
    switch (m_runner.GetStep<Step>()) {
        case Step::Delay: {
            // The question waits for 40 frames, which leaves the shutter time to open.
            if (m_runner.GetFramesInStep() < kQuestionDelayFrames)
                return;
            // If the cabinet settings are not there, the number of continues is not limited. The
            // other conditions still apply: the play must not have been stopped, the shop must
            // allow a start and the cabinet must not be in tournament mode.
            const auto* settings = gamedata::FindGameData<CCabinetSettingGameData>();
            const std::int32_t limit =
                settings ? settings->game.continuation.limit : gamedata::ContinueSettings::kUnlimited;
            const bool offered = IsContinueOffered(limit, credit.continueCount) && !credit.vorlixStoppedForPlay &&
                                 ShopClosingUtilitySpace::IsGameStartAllowed() &&
                                 gamedata::GetOperationMode() != gamedata::OperationMode::Tournament;
            if (offered) {
                m_runner.ChangeStep(Step::Opening);
            } else {
                // The flag may still be set from an earlier continue of this credit, so it is
                // cleared as soon as no further one is possible.
                credit.continuePlay = false;
                m_runner.ChangeState(&CCardOutScene::StateFuncSave);
            }
            return;
        }
        case Step::Opening:
            if (m_runner.IsFirstFrameOfStep()) {
                // The question opens on No, so a continue needs a deliberate choice by the player.
                m_continueQuestion.Open(GetLocalizedText(gamedata::TextId::ConfirmContinue), CYesNoWindow::Choice::No);
                m_overlay->SetupTimer(kQuestionSeconds);
                m_overlay->SetTime(kQuestionSeconds, true);
                // One of two lines is picked at random, with about equal chances.
                PlayTotalResultVoice(GetRandomEngine().Unit() > 0.5f ? kAnotherPlayToo : kAnotherPlay, false);
            } else if (!m_continueQuestion.IsIdle()) {
                m_runner.ChangeStep(Step::Asking);
            }
            return;
        case Step::Asking:
            // After ten seconds the scene answers for the player, so that an abandoned cabinet
            // does not stay at the question.
            if (m_overlay->IsTimeUp())
                m_continueQuestion.Select(true);
            if (m_continueQuestion.IsAnswered())
                m_runner.ChangeStep(Step::Answered);
            return;
        case Step::Answered:
            if (m_runner.IsFirstFrameOfStep()) {
                // The choice is read once, while the answered window is still closing, and kept
                // for the end of the save several states later.
                m_continueWanted = m_continueQuestion.GetChoice() == CYesNoWindow::Choice::Yes;
                EntrySound::kDecide.Play();
                for (const ui::SoundCue& sound : EntrySound::kPlayStart)
                    sound.Play();
                // The timer is set to zero and held, so that the question's countdown does not run
                // on during the closing and the save.
                m_overlay->SetTime(0, false);
                m_overlay->HoldTimer();
                // Cuts off the line that came with the question, if it is still being spoken.
                if (m_continueWanted)
                    PlayTotalResultVoice(kSeeYou, true);
            } else if (m_continueQuestion.IsIdle()) {
                m_runner.ChangeState(&CCardOutScene::StateFuncSave);
            }
            return;
    }
}

void CCardOutScene::StateFuncSave() {
    switch (m_runner.GetStep<SaveStep>()) {
        case SaveStep::Opening:
            if (m_runner.IsFirstFrameOfStep()) {
                m_saveWindow.Open();
                m_overlay->SetTime(0, false);
                m_overlay->HoldTimer();
                EntrySound::kWindowOpen.Play();
            } else if (m_saveWindow.IsShown()) {
                EntrySound::StartWaitingLoop();
                OrbinetSetRequestGameSave();
                m_runner.ChangeStep(SaveStep::Saving);
            }
            return;
        case SaveStep::Saving: ReadSaveOutcome(); return;
        case SaveStep::Result:
            if (m_runner.IsFirstFrameOfStep())
                EntrySound::StopWaitingLoop();
            else if (m_runner.GetFramesInStep() > kRepeatAfterFrames && IOUtility::IsTriggered(IO::Switch::Start))
                m_saveWindow.ShowResult(m_saveFailed ? CardOutComponent::CCardOutSave::kEnding : 0);
            if (m_saveWindow.IsShowingResult())
                m_runner.ChangeStep(SaveStep::Closing);
            return;
        case SaveStep::Closing:
            if (m_runner.IsFirstFrameOfStep()) {
                EntrySound::kWindowClose.Play();
            } else if (m_saveWindow.IsClosed()) {
                // A continue needs both the player's Yes and a successful save. If the save
                // failed, the card is logged out even though the player wanted to go on.
                if (m_continueWanted && m_saveOk)
                    GoOnWithCard();
                else
                    m_runner.ChangeState(&CCardOutScene::StateFuncCardOutLogout);
            }
            return;
    }
}

// Called in each frame of the Saving step until the request is over. While it is pending nothing
// changes; a timeout and a failure both count as not saved, and the step is left in either case.
void CCardOutScene::ReadSaveOutcome() {
    switch (PollServiceRequest(network::GetServiceRequest<COrbServGameSave>(), m_runner.GetRefreshesInStep())) {
        case RequestPoll::Pending: return;
        case RequestPoll::TimedOut: {
            // A timeout also leaves a dump on the cabinet and sends a log entry to the service,
            // which a plain failure does not.
            DebugDumpPrintf("CCardOutScene::StateFuncSave timeout");
            DebugDumpWrite();
            // The fixed part takes 40 characters and an int at most 11, so with the closing zero
            // the text needs no more than 52 of the 64 bytes.
            char text[64];
            std::snprintf(text, sizeof text, "save failure in card out scene. play_id=%d",
                          static_cast<int>(CurrentPlayId()));
            OrbinetSetRequestGameDebugLog("error", text);
            m_saveOk = false;
            break;
        }
        case RequestPoll::Failed: m_saveOk = false; break;
        case RequestPoll::Done: m_saveOk = true; break;
    }
    m_saveFailed = !m_saveOk;
    if (m_saveFailed)
        zel_log_warning(kLogCategory, "the play data was not saved; the player is told so");
    // Starts the result phase of the window, which from then on shows the outcome and leaves by
    // itself. The scene only waits for it to close.
    m_saveWindow.ShowResult(m_saveFailed ? CardOutComponent::CCardOutSave::kEnding : 0);
    if (m_saveOk) {
        EntrySound::kSuccess.Play();
        PlayTotalResultVoice(kSaved, false);
    }
    m_runner.ChangeStep(SaveStep::Result);
}

// Takes the place of the logout: the card stays logged in, while the finished play is still
// reported, booked and closed like any other.
void CCardOutScene::GoOnWithCard() {
    CreditState& credit = gamedata::GetCreditState();
    // OnDetach reads this to keep the sound going, and the next card entry reads it to keep the
    // player, volume and music.
    credit.continuePlay = true;
    SendPlayEndReport();
    if (auto* settings = gamedata::FindGameData<CCabinetSettingGameData>()) {
        settings->EndPlayTime();
        settings->SaveBookkeeping();
    }
    ulm_eventlog_request_game_end();
    // Counted here and not at the answer, so a Yes that was followed by a failed save uses up no
    // continue. IsContinueOffered compares this count with the limit after the next play.
    ++credit.continueCount;
    m_overlay->SetTitleVisible(true);
    m_overlay->SetOperationVisible(true);
    m_runner.ChangeState(&CCardOutScene::StateFuncCardOutEnd);
}

void CCardOutScene::StateFuncCardOutLogout() {
    // Read once and used twice below: the checkout and the flag belong to the first frame, and the
    // card manager step needs to know when to begin its call.
    const bool first = m_runner.IsFirstFrameOfState();
    if (first) {
        // The e-money checkout comes before the logout, while the player is still logged in.
        OrbcoinCheckoutIfCheckedIn();
        gamedata::GetCreditState().continuePlay = false;
    }
    // Called again in each frame until the call is over, with the refreshes counted so far as its
    // measure of time. Nothing here tells success from failure, so the scene ends in both cases.
    if (StepCardManagerCall(network::CardMngOperation::PlayerLogout, first, m_runner.GetRefreshesInState(),
                            ulm_cardmng_playerlogout, ulm_cardmng_playerlogout_wait))
        m_runner.ChangeState(&CCardOutScene::StateFuncCardOutEnd);
}

void CCardOutScene::StateFuncCardOutEnd() {
    if (m_runner.IsFirstFrameOfState()) {
        CtrlSound::Play(Sound::Bank::Decide, 0);
        // Leaves the first frame to the sound alone; the voice is checked from the next frame on.
        return;
    }
    // Lets the last line finish before the scene ends, but for no longer than ten seconds, so a
    // voice that stays busy cannot hold the cabinet here.
    if (CtrlSound::GetInstance().GetVoicePlayer().IsBusy() && m_runner.GetMsInState() < kVoiceWaitMs)
        return;
    Return(framework::SceneValue(0));
}
