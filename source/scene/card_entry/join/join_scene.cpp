/*
 * Leads a player through the start of card entry as a chain of states, each split into steps that
 * m_runner counts in frames and refreshes. StateFuncJoinStart picks the wait for a card or goes
 * straight to the inquiry; both lead to StateFuncLoadServerData, which waits for the service's
 * data and rebuilds the player's records on the worker pool. A window is closed before the state
 * changes: the next state is stored as the follow-up first, and the closing step changes to it
 * once the window is gone. Results that later steps need, such as serverDataReady and
 * inquiryResult, are kept in m_work.
 */
#include "scene/card_entry/join/join_scene.h"

#include <utility>

#include "gamedata/course/skill_records.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "io/card.h"
#include "network/service/library_calls.h"
#include "network/service/request_core.h"
#include "network/service/request_nodes.h"
#include "network/service/server_data_updater.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/text/sjis.h"
#include "platform/worker_pool.h"
#include "scene/card_entry/common/card_manager_call.h"
#include "scene/card_entry/common/yes_no_question.h"
#include "ui/transition/shutter.h"

using namespace scene;

namespace {

constexpr const char* kLogCategory = "CardEntry";
// Shown for an invalid or locked card in place of the general failure text. It is looked up by its
// own wording through TranslateText, not by a TextId, so changing the wording changes the key of
// the lookup.
constexpr const char* kUnusableCardText = "[f:12][sz:22][c:ffffff]orbinet passを確認できません。"_sjis;

constexpr std::uint32_t kCardWaitSeconds = 20;
/// The waits for the service's data, in refreshes of the display, so that a cabinet whose frames come slowly waits no
/// longer.
constexpr std::uint32_t kCommonDataGraceRefreshes = 240;
// These three count from the start of the Waiting step of StateFuncLoadServerData and must stay in
// rising order. The notice opens at 120 and closes at 1200, which leaves it 100 refreshes to
// disappear before the error state takes over at 1300.
constexpr std::uint32_t kNoticeAtRefresh = 120;
constexpr std::uint32_t kNoticeCloseRefresh = 1200;
constexpr std::uint32_t kGiveUpRefresh = 1300;
constexpr int kPoolPollMs = 16;
constexpr std::uint32_t kVorlixLinked = 1;

// Gives false while the data set is not registered, so a caller keeps waiting and needs a limit of
// its own.
bool HasCommonDataArrived() {
    const auto* common = gamedata::FindGameData<CCommonGameData>();
    return common && common->HasRequestFinished();
}

bool IsShutterOpen() {
    return ui::GetShutter().IsOpen();
}

/// What depends on the service's common data; the scene waits for it.
void RebuildPlayerRecords() {
    // Runs on a worker thread. A data set that is not registered is skipped, and the statistics
    // are updated only after both resets.
    if (auto* records = gamedata::FindGameData<CMusicRecordGameData>())
        records->Reset();
    if (auto* skill = gamedata::FindGameData<SkillAnalyzerGameData>())
        skill->Reset();
    UpdatePlayerStatistics();
}

// Declared outside StateFuncInquire because PollInquiry and FailInquiry change the steps of the
// same state.
enum class InquireStep { Shutter, Opening, Inquiry, Confirmed, Closing };

}  // namespace

bool IsWorkerPoolIdle() {
    return GetBackgroundWorkerPool().GetPendingCount() == 0;
}

// Clears serverDataReady before asking for the update; from then on only OnUpdate sets it, and
// StateFuncLoadServerData waits for it. When AttachWork fails, nothing is requested and the scene
// does not start.
bool CCardEntryJoinScene::OnAttach(const framework::SceneValue& param) {
    zel_log_info(kLogCategory, "CCardEntryJoinScene::OnAttach");
    if (!AttachWork(param, &CCardEntryJoinScene::StateFuncJoinStart))
        return false;
    m_work->serverDataReady = false;
    CServerDataUpdater::GetInstance().RequestUpdate();
    RunFirstFrame();
    return true;
}

// Blocks until the pool has no pending job, because RebuildPlayerRecords may still be writing
// records that whatever follows this scene could read. The check covers every job of the pool, not
// just the one posted here.
void CCardEntryJoinScene::OnDetach() {
    zel_log_info(kLogCategory, "CCardEntryJoinScene::OnDetach");
    while (!IsWorkerPoolIdle())
        zel_thread_sleep(kPoolPollMs);
    CCardEntryChildScene::OnDetach();
}

void CCardEntryJoinScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    // Noted before the base class runs the current state, so that state sees the data in the same
    // frame. The flag stays set for the rest of the scene, and m_work is tested because the update
    // can come without it.
    if (m_work && CServerDataUpdater::GetInstance().IsUpdateDone())
        m_work->serverDataReady = true;
    CCardEntryChildScene::OnUpdate(childReturned, result);
}

void CCardEntryJoinScene::StateFuncJoinStart() {
    m_work->background.Open();
    // A continued play skips the wait even with no card on the reader; PollInquiry then asks the
    // service to keep the login.
    if (!IOUtility::IsCardInserted() && !gamedata::GetCreditState().continuePlay) {
        m_runner.ChangeState(&CCardEntryJoinScene::StateFuncWaitCard);
        return;
    }
    m_runner.ChangeState(&CCardEntryJoinScene::StateFuncInquire);
    EntrySound::kWindowClose.Play();
}

// Ends in one of three ways, each stored as the follow-up state before the Closing step: countdown
// over leads to the error return, a card to the inquiry, START to the server data without any
// inquiry.
void CCardEntryJoinScene::StateFuncWaitCard() {
    enum class Step { Opening, Waiting, Closing, CommonData, NoticeClose };
    CardEntryComponent::CCardEntryWaitCard& window = m_work->waitCard;
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<Step>()) {
        case Step::Opening:
            if (first) {
                m_takesStartLogged = false;
                window.Open();
                m_work->background.SetCountdown(kCardWaitSeconds);
                EntrySound::kWindowOpen.Play();
                PlayEntryVoice(EntryVoice::WaitCard);
            } else if (window.IsShown()) {
                m_runner.ChangeStep(Step::Waiting);
            }
            break;
        case Step::Waiting:
            LightStartLampOnly();
            // Until the shutter is open neither card, START nor the end of the countdown is acted
            // on, so the player cannot leave a window that is still covered.
            if (!IsShutterOpen())
                break;
            if (!std::exchange(m_takesStartLogged, true))
                zel_log_info(kLogCategory, "the wait for a card takes START");
            // The order decides when several things happen in one frame: an expired countdown wins
            // over a card, and a card wins over START.
            if (m_work->background.IsCountdownOver()) {
                m_runner.SetFollowUpState(&CCardEntryJoinScene::StateFuncReturnError);
                m_runner.ChangeStep(Step::Closing);
            } else if (IOUtility::IsCardInserted()) {
                m_runner.SetFollowUpState(&CCardEntryJoinScene::StateFuncInquire);
                m_runner.ChangeStep(Step::Closing);
            } else if (IsStartPressed()) {
                gamedata::GetCreditState().playerEntered = true;
                m_runner.SetFollowUpState(&CCardEntryJoinScene::StateFuncLoadServerData);
                m_runner.ChangeStep(Step::Closing);
            }
            break;
        case Step::Closing:
            if (first) {
                window.Close();
                m_work->background.StopCountdown();
                EntrySound::kWindowClose.Play();
            } else if (window.IsClosed()) {
                // The way to the error return needs no service data and leaves at once. The others
                // go on only when the common data has come; after 240 refreshes, counted from the
                // start of the closing, the player is shown a notice instead of an empty screen.
                if (m_runner.GetFollowUpState() == &CCardEntryJoinScene::StateFuncReturnError || HasCommonDataArrived())
                    m_runner.ChangeState(m_runner.GetFollowUpState());
                else if (m_runner.GetRefreshesInStep() >= kCommonDataGraceRefreshes)
                    m_runner.ChangeStep(Step::CommonData);
            }
            break;
        case Step::CommonData:
            if (first) {
                m_work->warning.Open(GetLocalizedText(gamedata::TextId::PleaseWait));
                QueueEntryVoice(EntryVoice::PleaseWait);
            } else if (HasCommonDataArrived()) {
                m_runner.ChangeStep(Step::NoticeClose);
            } else if (m_runner.GetRefreshesInStep() >= kServiceWaitRefreshes) {
                // Running out of time is not an error here: a dump is written and the follow-up
                // state still runs. StateFuncLoadServerData has its own wait and is the one that
                // gives up.
                DebugDumpPrintf("WaitCard CmnLoad Skip");
                DebugDumpWrite();
                m_runner.ChangeStep(Step::NoticeClose);
            }
            break;
        case Step::NoticeClose:
            if (first)
                m_work->warning.Close();
            else if (m_work->warning.IsClosed())
                m_runner.ChangeState(m_runner.GetFollowUpState());
            break;
    }
}

// Shows the inquiry window around PollInquiry. A success passes through Confirmed, while a failure
// goes from Inquiry directly to Closing; both leave through the follow-up state that PollInquiry
// or FailInquiry has set.
void CCardEntryJoinScene::StateFuncInquire() {
    CardEntryComponent::CCardEntryCardInquire& window = m_work->cardInquire;
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<InquireStep>()) {
        case InquireStep::Shutter:
            if (IsShutterOpen())
                m_runner.ChangeStep(InquireStep::Opening);
            break;
        case InquireStep::Opening:
            if (first) {
                window.SetDecoratedText(GetLocalizedText(gamedata::TextId::CheckingPass));
                window.Open();
                m_work->background.StopCountdown();
                SetOperationGuide(m_work->background, OperationGuide::SignedIn);
                EntrySound::kWindowOpen.Play();
                PlayEntryVoice(EntryVoice::Asking);
            } else if (window.IsShown()) {
                // Earlier player requests are cleared before the inquiry is sent, which happens in
                // the first frame of the next step.
                ResetPlayerRequests();
                EntrySound::StartWaitingLoop();
                m_runner.ChangeStep(InquireStep::Inquiry);
            }
            break;
        case InquireStep::Inquiry: PollInquiry(); break;
        case InquireStep::Confirmed:
            if (first) {
                m_work->cardConfirmed = true;
                window.SetDecoratedText(GetLocalizedText(gamedata::TextId::PassVerified));
                EntrySound::StopWaitingLoop();
                EntrySound::kDecide.Play();
                PlayEntryVoice(EntryVoice::Confirmed);
            } else if (WaitStartOrTimeout(m_runner.GetFramesInStep())) {
                m_runner.ChangeStep(InquireStep::Closing);
            }
            break;
        case InquireStep::Closing:
            if (first) {
                window.Close();
                // Stopped here as well as in Confirmed, because a failed inquiry never reaches
                // Confirmed and its waiting sound would go on.
                EntrySound::StopWaitingLoop();
                EntrySound::kWindowClose.Play();
            } else if (window.IsClosed()) {
                m_runner.ChangeState(m_runner.GetFollowUpState());
            }
            break;
    }
}

// Sets the error as the follow-up before the window closes. The sound is left out when the inquiry
// could not even be sent, and played when it was sent but timed out or failed.
void CCardEntryJoinScene::FailInquiry(bool withSound) {
    FollowWithError(GetLocalizedText(GetCallFailureText()));
    m_runner.ChangeStep(InquireStep::Closing);
    if (withSound)
        EntrySound::kFailure.Play();
}

// The first frame of the step sends the inquiry and returns; later frames poll for its answer
// without blocking. Each way out changes the step, so an answer is handled once.
void CCardEntryJoinScene::PollInquiry() {
    network::CardMngOperation& pending = CardMngPendingOperation();
    if (m_runner.IsFirstFrameOfStep()) {
        // Without the key every request of the game is refused: the card is left as it is, before anything is
        // registered or logged in on it.
        if (!network::HasClientKey()) {
            zel_log_warning(kLogCategory,
                            "no client key is set or given by /mnt/orb3-config.xml, so the service refuses the "
                            "game's requests; the card is not used");
            FailInquiry(false);
            return;
        }
        // The shared marker is set before the call and taken back if the call is refused, so that
        // it does not name an inquiry that was never started.
        pending = network::CardMngOperation::Inquire;
        // A continued play keeps the card's login: its PIN is not asked again.
        const bool keepLogin = gamedata::GetCreditState().continuePlay;
        if (ulm_cardmng_inquire(IOUtility::GetCardId(), network::GetInsertedCardKind(), keepLogin) ==
            UlmRequest::Refused) {
            pending = network::CardMngOperation::None;
            FailInquiry(false);
        }
        return;
    }
    UlmCardStatus status = UlmCardStatus::Unset;
    UlmCardInquiry inquiry;
    const UlmWait answer = ulm_cardmng_inquire_wait(status, inquiry);
    // Still busy is normal until kServiceWaitRefreshes have passed in this step; then a dump is
    // written and the inquiry counts as failed.
    if (answer == UlmWait::Busy) {
        if (m_runner.GetRefreshesInStep() >= kServiceWaitRefreshes) {
            DebugDumpPrintf("CardInquire TimeOut");
            DebugDumpWrite();
            FailInquiry(true);
        }
        return;
    }
    pending = network::CardMngOperation::None;
    // Kept in the order bound, expired, linked; the test below reads the third entry. A bound,
    // unexpired and linked card gives 1, 0, 1. It is stored before the answer is checked, so a
    // failed call leaves its values here too.
    m_work->inquiryResult = {inquiry.bound ? 1u : 0u, inquiry.expired ? 1u : 0u, inquiry.vorlixLinked ? 1u : 0u};
    if (answer != UlmWait::Done) {
        FailInquiry(true);
        return;
    }
    if (m_work->inquiryResult[2] == kVorlixLinked)
        gamedata::GetCreditState().vorlixCardLinked = true;
    switch (status) {
        case UlmCardStatus::Ok:
            m_runner.SetFollowUpState(&CCardEntryJoinScene::StateFuncLoadServerData);
            m_runner.ChangeStep(InquireStep::Confirmed);
            break;
        case UlmCardStatus::NewCard:
            // An unknown card is not an error: it is confirmed like a known one, but the player
            // requests are cleared again and the work is marked so that a name is asked for.
            ResetPlayerRequests();
            m_work->needsNameEntry = m_work->unregisteredCard = true;
            m_runner.SetFollowUpState(&CCardEntryJoinScene::StateFuncLoadServerData);
            m_runner.ChangeStep(InquireStep::Confirmed);
            break;
        case UlmCardStatus::Invalid:
        case UlmCardStatus::Locked:
            FollowWithError(gamedata::TranslateText(kUnusableCardText));
            m_runner.ChangeStep(InquireStep::Closing);
            EntrySound::kFailure.Play();
            PlayEntryVoice(EntryVoice::CardRefused);
            break;
        // Any status without a case of its own is treated as a failed call, so it cannot pass as a
        // confirmed card.
        default: FailInquiry(true); break;
    }
}

// Waits for serverDataReady, takes the notice away, then rebuilds the records. The player sees no
// notice at all when the data comes within the first 120 refreshes.
void CCardEntryJoinScene::StateFuncLoadServerData() {
    enum class Step { Waiting, NoticeClose, Rebuild };
    CardEntryComponent::CCardEntryWarning& notice = m_work->warning;
    switch (m_runner.GetStep<Step>()) {
        case Step::Waiting:
            // Tested before the timed moments, so data that arrives in the very frame of the limit
            // still counts and the error is not raised.
            if (m_work->serverDataReady) {
                m_runner.ChangeStep(Step::NoticeClose);
                break;
            }
            // A frame long enough to pass two of these moments comes to each in turn.
            if (m_runner.IsStepAtRefresh(kNoticeAtRefresh)) {
                notice.Open(GetLocalizedText(gamedata::TextId::PleaseWait));
                EntrySound::kWindowOpen.Play();
            }
            if (m_runner.IsStepAtRefresh(kNoticeCloseRefresh)) {
                notice.Close();
                EntrySound::kWindowClose.Play();
            }
            if (m_runner.IsStepAtRefresh(kGiveUpRefresh)) {
                SetErrorText(GetLocalizedText(GetCallFailureText()));
                m_runner.ChangeState(&CCardEntryJoinScene::StateFuncError);
            }
            break;
        case Step::NoticeClose:
            // A notice that is already closed, or was never opened, goes straight on to the
            // rebuild in the first frame without a closing sound.
            if (m_runner.IsFirstFrameOfStep() && !notice.IsClosed()) {
                notice.Close();
                EntrySound::kWindowClose.Play();
            } else if (notice.IsClosed()) {
                m_runner.ChangeStep(Step::Rebuild);
            }
            break;
        case Step::Rebuild:
            if (m_runner.IsFirstFrameOfStep()) {
                // The ownership counts read the service's data, which only the main thread may change or read.
                gamedata::GetAppealCardDraw().RefreshAppealCardDrawCounts();
                // Posted once, in the first frame of the step; the idle test starts with the next
                // frame. The scene returns only when the pool is empty, so the next scene finds
                // finished records.
                GetBackgroundWorkerPool().Post(RebuildPlayerRecords);
            } else if (IsWorkerPoolIdle())
                m_runner.ChangeState(&CCardEntryJoinScene::StateFuncReturnOk);
            break;
    }
}
