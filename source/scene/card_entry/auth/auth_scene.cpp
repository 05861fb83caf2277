/*
 * Leads a card from PIN entry through login, binding and profile load to the player's data window,
 * then returns a result to card entry. m_runner holds the current state function and its step; a
 * step commonly starts its work on the first frame and polls it on later ones. A step that ends a
 * window has a follow-up state set beforehand and changes to it once the window is closed, which
 * is how failures reach the error state. The windows, the PIN and the card's inquiry words are
 * shared through m_work, so the state functions need AttachWork to have succeeded.
 */
#include "scene/card_entry/auth/auth_scene.h"

#include <algorithm>

#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "io/card.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "io/led/zones.h"
#include "io/volumes.h"
#include "network/service/library_calls.h"
#include "network/service/player_requests.h"
#include "network/service/server_data_updater.h"
#include "platform/diagnostics/debug_dump.h"
#include "scene/card_entry/auth/profile_settle.h"
#include "scene/card_entry/common/card_manager_call.h"
#include "scene/card_entry/common/service_waits.h"
#include "scene/card_entry/common/yes_no_question.h"
#include "scene/card_entry/link_code/ruvo_link_code_window.h"
#include "ui/overlays/system_overlay.h"
#include "ui/pay/digit_entry.h"

using namespace scene;

namespace {

constexpr const char* kLogCategory = "CardEntry";

// Also the fresh countdown of the first link passcode, so a change moves both.
constexpr std::uint32_t kPinSeconds = 20;
constexpr std::uint32_t kPinAttempts = 3;
constexpr std::uint32_t kPlayerDataSeconds = 25;
constexpr std::uint32_t kShortPlayerDataSeconds = 10;
constexpr int kLowestHeadphoneStep = 1;
constexpr int kHighestHeadphoneStep = 10;
constexpr int kAgingDelay = 10800;
constexpr int kShortAgingDelay = 1800;

enum class PinStep { Typing, Login, Bind, LoggedIn, Wrong, Close };
enum class WrongPinStep { Closing, Failed };
enum class PlayerDataStep { Show, Look, LinkDialog, Leave };

using CardEntryComponent::CCardEntryAuthPassword;
using CardEntryComponent::YesNoChoice;

/// The first two words of the inquiry ask for a bind when the card is not bound to this game, or must be again.
bool NeedsBind(const CCardEntryWork& work) {
    // The words {1, 0} need no bind, while {0, 0} and {1, 1} do. PollProfile reads the same two
    // words when it decides whether to load the music data.
    return work.inquiryResult[0] == 0 || work.inquiryResult[1] == 1;
}

int GetAgingButtonDelay() {
    constexpr int kShortDelayModes[] = {2, 3};
    // Only the low two bits count: a mode of 6 becomes 2 and takes the short delay, 5 becomes 1
    // and takes the long one.
    const int mode = static_cast<int>(io::GetDeveloperConfig().agingMode & 3);
    return std::ranges::find(kShortDelayModes, mode) != std::end(kShortDelayModes) ? kShortAgingDelay : kAgingDelay;
}

/// The welcome line of the season, unless the navigator has none this season.
std::optional<EntryVoice> ChooseWelcomeVoice() {
    constexpr int kWelcomeBit = 1 << 1;
    // Checked first, so it silences the new year's line as well as the seasons below.
    if (EventParamContains(EventSwitchId::SEASON_VOICE_DISABLE, GetSelectedCrewId()))
        return std::nullopt;
    if ((GetEventParam(EventSwitchId::NEW_YEAR_2022, 0) & kWelcomeBit) != 0)
        return EntryVoice::Welcome;
    // The order is a priority: when two of these events are enabled at once, the earlier entry
    // gives the voice.
    constexpr std::pair<EventSwitchId, EntryVoice> kSeasons[] = {
        {EventSwitchId::MERRY_CHRISTMAS_2023, EntryVoice::WelcomeChristmas},
        {EventSwitchId::VALENTINES_DAY_2024, EntryVoice::WelcomeValentine},
        {EventSwitchId::WHITE_DAY_2024, EntryVoice::WelcomeWhiteDay},
        {EventSwitchId::HALLOWEEN_EVENT, EntryVoice::WelcomeHalloween},
    };
    for (const auto& [event, voice] : kSeasons)
        if (IsEventEnabled(event))
            return voice;
    return std::nullopt;
}

}  // namespace

// The order of the names is not the order of the steps. A known, bound card takes Notice, Load,
// Music, Rivals, Lock and NoticeClose; a new one goes from Load straight to Lock until its terms
// are agreed. Busy is entered when a request cannot be queued, fails or times out, and it leads to
// NoticeClose too.
enum class CCardEntryAuthScene::ProfileStep { Notice, Load, Lock, Music, Rivals, Busy, NoticeClose };

CCardEntryAuthScene::CCardEntryAuthScene() = default;
CCardEntryAuthScene::~CCardEntryAuthScene() = default;

bool CCardEntryAuthScene::OnAttach(const framework::SceneValue& param) {
    static int attachCount = 0;
    zel_log_info(kLogCategory, "CCardEntryAuthScene::OnAttach %d", ++attachCount);
    // Chooses the first state: a player who has already entered in this credit skips the PIN and
    // goes to the profile load.
    const bool entered = gamedata::GetCreditState().playerEntered;
    // Everything below uses m_work, so a failed attach leaves before any window is made.
    if (!AttachWork(param, entered ? &CCardEntryAuthScene::StateFuncGetPD : &CCardEntryAuthScene::StateFuncPin))
        return false;
    // The service's data is brought up to date while the player logs in; nothing waits for it.
    CServerDataUpdater::GetInstance().QueueUpdateTasks();
    m_pinView = std::make_unique<CardEntryPinView<CCardEntryAuthPassword>>(
        m_work->authPassword, m_work->background,
        CardEntryPinView<CCardEntryAuthPassword>::Opening{kPinSeconds, CCardEntryAuthPassword::kNumber,
                                                          EntryVoice::EnterPin, true});
    m_pinDialog.Start(*m_work->pin, *m_pinView, {.attempts = kPinAttempts});
    m_linkDialog = std::make_unique<RuvoLinkCodeWindow>();
    m_linkDialog->Create();
    // Last, as the first state may use the PIN dialog, its view and the link dialog made above.
    RunFirstFrame();
    return true;
}

void CCardEntryAuthScene::OnDetach() {
    zel_log_info(kLogCategory, "CCardEntryAuthScene::OnDetach");
    m_linkDialog.reset();
    CCardEntryChildScene::OnDetach();
}

void CCardEntryAuthScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CCardEntryChildScene::OnUpdate(childReturned, result);
    // The window learns the number of typed digits here and not in TypePin, so it follows the PIN
    // in every step of this state.
    if (m_work && m_runner.Is(&CCardEntryAuthScene::StateFuncPin))
        m_work->authPassword.SetDigitCount(m_work->pin->GetDigitCount());
    if (m_linkDialog) {
        m_linkDialog->Update();
        m_linkDialog->UpdateDigits();
    }
}

void CCardEntryAuthScene::OnDraw() {
    CCardEntryChildScene::OnDraw();
    if (m_linkDialog)
        m_linkDialog->Draw();
}

// Decides both whether the hint is written and whether FxR opens the link dialog, so the two
// agree. The profile and the dialog are both asked, as either can know of a link that rules the
// hint out.
bool CCardEntryAuthScene::IsLinkHintShown() const {
    return IsEventEnabled(EventSwitchId::GENERATE_RUVO_LINK_ID_ENABLE) &&
           gamedata::GetPlayerInfo().cloudRelation != PlayerInfo::kCloudLinkedToRuvo && m_linkDialog &&
           !m_linkDialog->IsLinked();
}

void CCardEntryAuthScene::FailWithBusy(bool withSound) {
    FailWith(GetCallFailureText(), withSound);
}

// Only prepares the failure: the caller still has to change to its closing step, which moves on to
// the follow-up state. The PIN calls pass !first, so a call that fails in the very frame that
// started it makes no sound.
void CCardEntryAuthScene::FailWith(gamedata::TextId text, bool withSound) {
    FollowWithError(GetLocalizedText(text));
    if (withSound)
        EntrySound::kFailure.Play();
}

void CCardEntryAuthScene::SetPinMessage(std::uint32_t state) {
    m_work->authPassword.SetMessageState(state);
}

// Runs the PIN window from Typing to Login, to Bind when NeedsBind says so, to LoggedIn and out
// through Close. Only Wrong leaves the state without Close: the window stays open, because
// StateFuncWrongPin may allow another try in it.
void CCardEntryAuthScene::StateFuncPin() {
    CCardEntryAuthPassword& window = m_work->authPassword;
    PinInput& pin = *m_work->pin;
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<PinStep>()) {
        case PinStep::Typing: TypePin(); break;
        case PinStep::Login: PollLogin(); break;
        case PinStep::Bind: PollBind(); break;
        case PinStep::LoggedIn:
            if (first) {
                SetPinMessage(CCardEntryAuthPassword::kCorrect);
                // The player may take the card away now; a continued play goes on with this one.
                CelebratePinAccepted(m_work->background, EntryVoice::Confirmed);
            } else if (WaitStartOrTimeout(m_runner.GetFramesInStep())) {
                // Set before the change to Close, which reads the follow-up state to choose
                // between keeping the PIN and wiping it.
                m_runner.SetFollowUpState(&CCardEntryAuthScene::StateFuncGetPD);
                m_runner.ChangeStep(PinStep::Close);
            }
            break;
        case PinStep::Wrong:
            pin.SetActive(false);
            SetPinMessage(CCardEntryAuthPassword::kIncorrect);
            m_runner.ChangeState(&CCardEntryAuthScene::StateFuncWrongPin);
            EntrySound::StopWaitingLoop();
            EntrySound::kFailure.Play();
            PlayEntryVoice(EntryVoice::WrongPin);
            break;
        case PinStep::Close:
            if (first) {
                m_pinView->Close();
                // A PIN that logged in is kept for the e-money check-in; card entry wipes it after that.
                if (m_runner.GetFollowUpState() == &CCardEntryAuthScene::StateFuncGetPD)
                    pin.SetActive(false);
                else
                    pin.Wipe();
                EntrySound::StopWaitingLoop();
                EntrySound::kWindowClose.Play();
            } else if (window.IsClosed()) {
                m_runner.ChangeState(m_runner.GetFollowUpState());
            }
            break;
    }
}

void CCardEntryAuthScene::TypePin() {
    switch (m_pinDialog.Update()) {
        case ui::PinDialog::Event::None: break;
        case ui::PinDialog::Event::TimedOut:
            IOUtility::ResetLedColors();
            // Goes to the return itself and not to the error state, so running out of time sets no
            // error text. As this is not StateFuncGetPD, Close wipes the PIN.
            m_runner.SetFollowUpState(&CCardEntryAuthScene::StateFuncReturnError);
            m_runner.ChangeStep(PinStep::Close);
            break;
        case ui::PinDialog::Event::Typed:
            IOUtility::ResetLedColors();
            // The typing time must not run out while the login is being answered.
            m_work->background.StopCountdown();
            EntrySound::StartWaitingLoop();
            PlayEntryVoice(EntryVoice::Asking);
            m_runner.ChangeStep(PinStep::Login);
            break;
    }
}

void CCardEntryAuthScene::PollLogin() {
    const bool first = m_runner.IsFirstFrameOfStep();
    // The lambda starts the login and the wait function asks for its answer later. No answer means
    // that the call is still running; one may also come in the first frame, which the uses of
    // first below allow for.
    const std::optional<CardCallAnswer> answer = StepCardManagerCall(
        network::CardMngOperation::PlayerLogin, first, m_runner.GetRefreshesInStep(),
        [this] { return ulm_cardmng_playerlogin(m_work->pin->GetDigits()); }, ulm_cardmng_playerlogin_wait);
    if (!answer) {
        if (first)
            SetPinMessage(CCardEntryAuthPassword::kWait);
        return;
    }
    // WrongPin and Locked are read only when the call itself did not fail; a failed call and each
    // remaining status end as busy. Only a wrong PIN leaves the window open for another try.
    if (answer->IsOk()) {
        m_runner.ChangeStep(NeedsBind(*m_work) ? PinStep::Bind : PinStep::LoggedIn);
    } else if (!answer->failed && answer->status == UlmCardStatus::WrongPin) {
        m_runner.ChangeStep(PinStep::Wrong);
    } else if (!answer->failed && answer->status == UlmCardStatus::Locked) {
        zel_log_warning(kLogCategory, "the card's PIN is locked after too many wrong ones");
        FailWith(gamedata::TextId::PinLocked, !first);
        m_runner.ChangeStep(PinStep::Close);
    } else {
        FailWithBusy(!first);
        m_runner.ChangeStep(PinStep::Close);
    }
}

void CCardEntryAuthScene::PollBind() {
    const bool first = m_runner.IsFirstFrameOfStep();
    const std::optional<CardCallAnswer> answer =
        StepCardManagerCall(network::CardMngOperation::BindModel, first, m_runner.GetRefreshesInStep(),
                            ulm_cardmng_bindmodel, ulm_cardmng_bindmodel_wait);
    if (!answer)
        return;
    // Binding has no refusal of its own: whatever is not OK ends as busy, and the entry fails
    // although the login succeeded.
    if (answer->IsOk()) {
        m_runner.ChangeStep(PinStep::LoggedIn);
    } else {
        FailWithBusy(!first);
        m_runner.ChangeStep(PinStep::Close);
    }
}

void CCardEntryAuthScene::StateFuncWrongPin() {
    switch (m_runner.GetStep<WrongPinStep>()) {
        case WrongPinStep::Closing:
            if (m_runner.IsFirstFrameOfStep()) {
                // Reject settles whether one of the kPinAttempts tries is left. True means that
                // typing starts again in the same window; false closes it, and the failure is
                // shown after that.
                if (m_pinDialog.Reject()) {
                    m_runner.ChangeState(&CCardEntryAuthScene::StateFuncPin);
                    return;
                }
                m_pinView->Close();
            } else if (m_work->authPassword.IsClosed()) {
                m_runner.ChangeStep(WrongPinStep::Failed);
            }
            break;
        case WrongPinStep::Failed:
            SetErrorText(GetLocalizedText(gamedata::TextId::PinFailed));
            m_runner.SetFollowUpState(&CCardEntryAuthScene::StateFuncReturnError);
            m_runner.ChangeState(&CCardEntryAuthScene::StateFuncError);
            break;
    }
}

void CCardEntryAuthScene::StateFuncGetPD() {
    CardEntryComponent::CCardEntryWarning& notice = m_work->warning;
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<ProfileStep>()) {
        case ProfileStep::Notice:
            if (first) {
                notice.Open(GetLocalizedText(gamedata::TextId::PleaseWait));
                EntrySound::kWindowOpen.Play();
                QueueEntryVoice(EntryVoice::PleaseWait);
                // The title's words are read again once the profile is in.
                gamedata::GameData<CAkaNameGameData>().ReadFileAhead();
            } else if (notice.IsShown()) {
                // The request waits for the notice to be fully shown, so even a quick reply finds
                // an open notice to close.
                m_runner.ChangeStep(ProfileStep::Load);
            }
            break;
        case ProfileStep::Load: PollProfile(); break;
        case ProfileStep::Music: PollRequest(ProfileStep::Rivals, "CE.AuthS.:StateFGetPD MSCL R_BUSY %d"); break;
        case ProfileStep::Rivals: PollRequest(ProfileStep::Lock, "CE.AuthS.:StateFGetPD MSCL R_BUSY %d"); break;
        case ProfileStep::Lock: PollFrozen(); break;
        case ProfileStep::Busy:
            // The one place where a failed request gets its text and follow-up state, without a
            // sound.
            FailWithBusy(false);
            m_runner.ChangeStep(ProfileStep::NoticeClose);
            break;
        case ProfileStep::NoticeClose:
            if (first) {
                notice.Close();
                EntrySound::kWindowClose.Play();
            } else if (notice.IsClosed()) {
                m_runner.ChangeState(m_runner.GetFollowUpState());
            }
            break;
    }
}

void CCardEntryAuthScene::PollProfile() {
    if (m_runner.IsFirstFrameOfStep()) {
        const std::string cardId = IOUtility::GetCardId();
        const std::string number = IOUtility::GetCardNumber();
        // The first frame only queues the request, and its reply is polled from the next frame on.
        // A request that cannot be queued goes to Busy at once, as there is nothing to poll.
        if (!OrbinetSetRequestGameLoad(number, cardId)) {
            // Neither text may reach the dump in the clear.
            DebugDumpPrintf("OrbinetSetRequestGameLoad(%s,%s)", MaskCardText(cardId).c_str(),
                            MaskCardText(number).c_str());
            DebugDumpWrite();
            m_runner.ChangeStep(ProfileStep::Busy);
        }
        return;
    }
    switch (PollServiceRequest(network::GetServiceRequest<COrbServGameLoad>(), m_runner.GetRefreshesInStep())) {
        case RequestPoll::Pending: return;
        case RequestPoll::TimedOut:
            // A timeout leaves its refresh count in the dump and then ends like a failure.
            DebugDumpPrintf("CE.AuthS.:StateFGetPD GMLD R_BUSY %d", m_runner.GetRefreshesInStep());
            DebugDumpWrite();
            [[fallthrough]];
        case RequestPoll::Failed: m_runner.ChangeStep(ProfileStep::Busy); return;
        case RequestPoll::Done: break;
    }
    SettleLoadedProfile();
    const bool existing = gamedata::GetPlayerInfo().result == gamedata::ProfileResult::Existing;
    const bool bound = m_work->inquiryResult[0] == 1 && m_work->inquiryResult[1] == 0;
    // An Existing profile with the words {1, 0} loads music and rivals; with {1, 1}, or for a new
    // profile, these are skipped unless the terms have been agreed. Without a failure both paths
    // come to Lock.
    m_runner.ChangeStep((existing && bound) || m_work->termsAgreed ? ProfileStep::Music : ProfileStep::Lock);
}

// Serves two steps and tells them apart by the current step, not by its arguments. busyText is a
// printf format and must hold exactly one %d, for the refresh count.
void CCardEntryAuthScene::PollRequest(ProfileStep nextStep, const char* busyText) {
    const bool music = m_runner.GetStep<ProfileStep>() == ProfileStep::Music;
    if (m_runner.IsFirstFrameOfStep()) {
        const bool queued = music ? OrbinetSetRequestGameMusicDataLoad() : OrbinetSetRequestGameRivalDataLoad();
        if (!queued) {
            DebugDumpPrintf(music ? "OrbinetSetRequestGameMusicDataLoad()" : "OrbinetSetRequestGameRivalDataLoad()");
            DebugDumpWrite();
            m_runner.ChangeStep(ProfileStep::Busy);
        }
        return;
    }
    // The cast gives both sides of the conditional the same base type; two different request
    // classes have no common type of their own.
    const COrbServBase& request =
        music ? static_cast<const COrbServBase&>(network::GetServiceRequest<COrbServGameLoadMusic>())
              : network::GetServiceRequest<COrbServGameLoadRival>();
    switch (PollServiceRequest(request, m_runner.GetRefreshesInStep())) {
        case RequestPoll::Pending: return;
        case RequestPoll::TimedOut:
            DebugDumpPrintf(busyText, m_runner.GetRefreshesInStep());
            DebugDumpWrite();
            [[fallthrough]];
        case RequestPoll::Failed: m_runner.ChangeStep(ProfileStep::Busy); return;
        case RequestPoll::Done: m_runner.ChangeStep(nextStep); return;
    }
}

void CCardEntryAuthScene::PollFrozen() {
    CreditState& credit = gamedata::GetCreditState();
    if (m_runner.IsFirstFrameOfStep()) {
        credit.frozenRequestSent = OrbinetSetRequestGameFrozen(network::kFreezeSeconds);
        if (!credit.frozenRequestSent) {
            DebugDumpPrintf("OrbinetSetRequestGameFrozen(%s)", MaskCardText(IOUtility::GetCardId()).c_str());
            DebugDumpWrite();
            m_runner.ChangeStep(ProfileStep::Busy);
        }
        return;
    }
    const COrbServGameFrozen& frozen = network::GetServiceRequest<COrbServGameFrozen>();
    switch (PollServiceRequest(frozen, m_runner.GetRefreshesInStep())) {
        case RequestPoll::Pending: return;
        case RequestPoll::TimedOut:
            DebugDumpPrintf("CE.AuthS.:StateFGetPD FRZN R_BUSY %d", m_runner.GetRefreshesInStep());
            DebugDumpWrite();
            [[fallthrough]];
        case RequestPoll::Failed: m_runner.ChangeStep(ProfileStep::Busy); return;
        case RequestPoll::Done: break;
    }
    // A finished request can still carry a refusal. It goes to NoticeClose directly, because Busy
    // would replace this text with the busy one.
    if (frozen.reply.result == network::FrozenReply::kRefused) {
        zel_log_warning(kLogCategory, "the card is in play at another cabinet");
        FailWith(gamedata::TextId::CardInUseElsewhere, false);
        m_runner.ChangeStep(ProfileStep::NoticeClose);
        return;
    }
    // An Inheritable profile is asked about inheritance first, another new one goes to the terms.
    // Once the terms are agreed, a new profile is treated like a known one here and goes to the
    // player's data.
    if (IsNewProfile(*m_work) && !m_work->termsAgreed) {
        m_work->needsNameEntry = true;
        m_work->inheritanceOffered = gamedata::GetPlayerInfo().result == gamedata::ProfileResult::Inheritable;
        m_runner.SetFollowUpState(m_work->inheritanceOffered ? &CCardEntryAuthScene::StateFuncDataInheritance
                                                             : &CCardEntryAuthScene::StateFuncAgreement);
    } else {
        m_runner.SetFollowUpState(&CCardEntryAuthScene::StateFuncPlayerData);
    }
    ApplyProfileDefaults(*m_work);
    m_runner.ChangeStep(ProfileStep::NoticeClose);
}

void CCardEntryAuthScene::StateFuncDataInheritance() {
    const auto choice = StepYesNoQuestion(m_work->dataInheritance, m_runner, m_work->background);
    if (!choice)
        return;
    // Yes still has to pass the terms; No ends the entry without setting an error text.
    m_runner.ChangeState(*choice == YesNoChoice::Yes ? &CCardEntryAuthScene::StateFuncAgreement
                                                     : &CCardEntryAuthScene::StateFuncReturnError);
}

void CCardEntryAuthScene::StateFuncAgreement() {
    const auto choice = StepYesNoQuestion(m_work->agreement, m_runner, m_work->background);
    if (!choice)
        return;
    if (*choice == YesNoChoice::Yes) {
        // Agreeing returns OK without showing the player's data. The flag is kept in m_work, where
        // a later profile load finds it, fetches the music data and skips both questions.
        m_work->termsAgreed = true;
        gamedata::GetPlayerInfo().hasCard = true;
        m_runner.ChangeState(&CCardEntryAuthScene::StateFuncReturnOk);
    } else {
        m_runner.ChangeState(&CCardEntryAuthScene::StateFuncReturnError);
    }
}

void CCardEntryAuthScene::StateFuncPlayerData() {
    CardEntryComponent::CCardEntryPlayerData& window = m_work->playerData;
    const auto* items = gamedata::FindGameData<CPlayerItemGameData>();
    // A continued play opens the window only for presents, and missing item data counts as none. A
    // first play shows it either way.
    if (gamedata::GetCreditState().continuePlay && (!items || items->presents.empty())) {
        m_runner.ChangeState(&CCardEntryAuthScene::StateFuncReturnOk);
        return;
    }
    CtrlSound::ExclusiveVoicePlayer& voices = CtrlSound::GetInstance().GetVoicePlayer();
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<PlayerDataStep>()) {
        case PlayerDataStep::Show:
            if (first) {
                window.Open();
                window.SetLinkPrompt(IsLinkHintShown() ? GetLocalizedText(gamedata::TextId::LinkIdHint) : "");
                const int headphone = gamedata::GetPlayerSettings().headphone;
                IOUtility::SetHeadphoneVolume(std::clamp(headphone, kLowestHeadphoneStep, kHighestHeadphoneStep));
                IOUtility::SetHeadphoneVolume(headphone);
                AgingInput::SetButtonDelay(GetAgingButtonDelay(), false);
                EntrySound::kWindowOpen.Play();
                if (const std::optional<EntryVoice> welcome = ChooseWelcomeVoice())
                    PlayEntryVoice(*welcome);
            } else if (window.IsShown()) {
                const auto& line = voices.GetCurrentLine();
                const bool shortLine = line && line->index == static_cast<int>(EntryVoice::PleaseWait);
                // A voice still speaking, such as the welcome, gets 25 seconds; silence or the
                // short PleaseWait line gets 10.
                m_work->background.SetCountdown(voices.IsBusy() && !shortLine ? kPlayerDataSeconds
                                                                              : kShortPlayerDataSeconds);
                zel_log_info(kLogCategory, "the player's data takes START");
                m_runner.ChangeStep(PlayerDataStep::Look);
            }
            break;
        case PlayerDataStep::Look:
            // START and the end of the countdown have the same effect, and both come before FxR
            // when they fall in the same frame.
            if (IsStartPressed() || m_work->background.IsCountdownOver()) {
                EntrySound::kDecideStart.Play();
                TurnButtonLampsOff();
                m_runner.ChangeStep(PlayerDataStep::Leave);
            } else if (IsLinkHintShown() && IOUtility::IsTriggered(IO::Switch::FxR)) {
                // The first passcode of the entry gets a fresh countdown, which the window starts once it is open.
                if (m_linkDialog->TakeCountdownReset())
                    m_work->background.SetCountdown(kPinSeconds);
                if (CmnSysOverlay* overlay = m_work->background.GetOverlay(); overlay && IsCountdownMode())
                    overlay->HoldTimer();
                m_linkDialog->StartInput();
                m_runner.ChangeStep(PlayerDataStep::LinkDialog);
            } else {
                LightStartLampOnly();
            }
            break;
        case PlayerDataStep::LinkDialog:
            // The first frame is passed over, as the dialog might still be idle just after
            // StartInput and the step would end at once.
            if (!m_runner.IsFirstFrameOfStep() && m_linkDialog->IsIdle()) {
                // Asked again, because a link made in the dialog takes the hint away; the prompt
                // is then empty.
                window.SetLinkPrompt(IsLinkHintShown() ? GetLocalizedText(gamedata::TextId::LinkIdHint) : "");
                m_runner.ChangeStep(PlayerDataStep::Look);
            }
            break;
        case PlayerDataStep::Leave:
            if (first) {
                window.Close();
                // The countdown may still be running when START was pressed, so it is stopped
                // along with the window.
                m_work->background.StopCountdown();
                EntrySound::kWindowClose.Play();
            } else if (window.IsClosed()) {
                m_runner.ChangeState(&CCardEntryAuthScene::StateFuncReturnOk);
            }
            break;
    }
}
