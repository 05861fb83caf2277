/*
 * Leads the holder of a new pass through registration. The first scene lets the player choose
 * between a new start and a transfer, and leaves the answer in m_work->registrationChosen. The
 * second asks for agreement, takes a PIN twice, activates the card with it, logs in, shows a
 * guide, then loads the profile and locks it. Windows open and close over several frames, so the
 * states poll them and often name a follow-up state to enter once a window has closed. The PIN
 * sits in the shared work, with m_firstPin as the copy to compare against.
 */
#include "scene/card_entry/regist/regist_scenes.h"

#include <algorithm>
#include <cstring>

#include "framework/sub_monitor.h"
#include "gamedata/player/player_info.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "host/zel/log.h"
#include "io/card.h"
#include "io/led/zones.h"
#include "network/service/library_calls.h"
#include "network/service/player_requests.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/text/sjis.h"
#include "scene/card_entry/common/card_manager_call.h"
#include "scene/card_entry/common/service_waits.h"
#include "scene/card_entry/common/yes_no_question.h"
#include "ui/pay/digit_entry.h"

using namespace scene;

namespace {

constexpr const char* kLogCategory = "CardEntry";
constexpr const char* kPinRefusedText = "[f:12][sz:22][c:ffffff]この暗証番号は登録できません。"_sjis;
constexpr const char* kRegistrationFailedText = "[f:12][sz:22][c:ffffff]暗証番号の登録に失敗しました。"_sjis;

constexpr std::uint32_t kChoiceSeconds = 30;
constexpr std::uint32_t kGuideSeconds = 80;
constexpr std::uint32_t kPinSeconds = 30;
constexpr std::uint32_t kPinAttempts = 3;

// The usual path is Typing, Confirm, Activate, Login, Registered, Close. Refused leaves the window
// open for another attempt, while Close shuts it before the follow-up state begins.
enum class PinStep { Typing, Confirm, Activate, Login, Registered, Refused, Close };
enum class RefusedStep { Decide, Closing };
enum class GuideStep { Opening, Reading, Closing };
enum class LoadStep { Notice, Load, Lock, NoticeClose, Busy };

using CardEntryComponent::CCardEntryNotTiedOrbPassGuide;
using CardEntryComponent::CCardEntryRegistPassword;
using CardEntryComponent::YesNoChoice;

}  // namespace

namespace scene {

// Refuses a PIN that repeats one digit, without asking the service: a row of sevens fails, and one
// different digit lets it pass. A string of another length is not refused here.
bool IsPinRefusedLocally(std::string_view pin) {
    return pin.size() == PinInput::kDigits && std::ranges::all_of(pin, [&](char digit) { return digit == pin[0]; });
}

}  // namespace scene

bool CCardEntryNewOrbPassGuide::OnAttach(const framework::SceneValue& param) {
    zel_log_info(kLogCategory, "CCardEntryNewOrbPassGuide::OnAttach");
    AttachWork(param, &CCardEntryNewOrbPassGuide::StateFuncGuideChoiceOpen);
    // The scene attaches even without the work, but then the first frame is skipped, since the
    // states read m_work without a test. OnUpdate makes the same distinction.
    if (m_work)
        RunFirstFrame();
    return true;
}

void CCardEntryNewOrbPassGuide::OnDetach() {
    zel_log_info(kLogCategory, "CCardEntryNewOrbPassGuide::OnDetach");
    CCardEntryChildScene::OnDetach();
}

void CCardEntryNewOrbPassGuide::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    if (!m_work)
        return CBaseScene::OnUpdate(childReturned, result);
    CCardEntryChildScene::OnUpdate(childReturned, result);
}

void CCardEntryNewOrbPassGuide::StateFuncGuideChoiceOpen() {
    CCardEntryNotTiedOrbPassGuide& guide = m_work->notTiedGuide;
    if (m_runner.IsFirstFrameOfState()) {
        // A choice left from an earlier showing would let START decide before the player has
        // turned a knob.
        if (guide.GetChoice() != CCardEntryNotTiedOrbPassGuide::Choice::None)
            guide.SetChoice(CCardEntryNotTiedOrbPassGuide::Choice::None);
        guide.OpenChoice();
        EntrySound::kWindowOpen.Play();
    } else if (guide.IsChoiceShown()) {
        m_work->background.SetCountdown(kChoiceSeconds);
        zel_log_info(kLogCategory, "the new pass's guide takes the choice");
        m_runner.ChangeState(&CCardEntryNewOrbPassGuide::StateFuncGuideChoice);
    }
}

void CCardEntryNewOrbPassGuide::StateFuncGuideChoice() {
    using Choice = CCardEntryNotTiedOrbPassGuide::Choice;
    CCardEntryNotTiedOrbPassGuide& guide = m_work->notTiedGuide;
    const bool chosen = guide.GetChoice() != Choice::None;
    if (chosen)
        LightStartLampOnly();
    // The countdown is tested first: once it is over, a highlighted choice does not count and the
    // guide closes with registrationChosen untouched. START does nothing until a knob has picked a
    // side, right for Transfer and left for New.
    if (m_work->background.IsCountdownOver()) {
        EntrySound::kWindowClose.Play();
        m_runner.ChangeState(&CCardEntryNewOrbPassGuide::StateFuncGuideClose);
    } else if (IsStartPressed() && chosen) {
        guide.Decide();
        m_runner.ChangeState(&CCardEntryNewOrbPassGuide::StateFuncGuideDecided);
    } else if (IOUtility::IsKnobTurnedRight(IO::Knob::Both)) {
        guide.SetChoice(Choice::Transfer);
    } else if (IOUtility::IsKnobTurnedLeft(IO::Knob::Both)) {
        guide.SetChoice(Choice::New);
    }
}

void CCardEntryNewOrbPassGuide::StateFuncGuideDecided() {
    CCardEntryNotTiedOrbPassGuide& guide = m_work->notTiedGuide;
    // START has already been taken; this waits until the guide has finished deciding and the
    // choice page is out, so the next page does not open over it.
    if (m_runner.IsFirstFrameOfState() || guide.IsDeciding() || !guide.IsChoicePageOut())
        return;
    m_work->background.StopCountdown();
    TurnButtonLampsOff();
    if (guide.GetChoice() == CCardEntryNotTiedOrbPassGuide::Choice::New) {
        // The scene returns 0 on each of its ways out, so this flag is what tells a decided
        // registration from a transfer or a timeout.
        m_work->registrationChosen = true;
        m_runner.ChangeState(&CCardEntryNewOrbPassGuide::StateFuncGuideClose);
    } else {
        m_runner.ChangeState(&CCardEntryNewOrbPassGuide::StateFuncTransferGuideOpen);
    }
}

void CCardEntryNewOrbPassGuide::StateFuncTransferGuideOpen() {
    CCardEntryNotTiedOrbPassGuide& guide = m_work->notTiedGuide;
    if (m_runner.IsFirstFrameOfState()) {
        guide.OpenGuide();
        EntrySound::kWindowOpen.Play();
    } else if (guide.IsGuideShown()) {
        m_work->background.SetCountdown(kGuideSeconds);
        m_runner.ChangeState(&CCardEntryNewOrbPassGuide::StateFuncTransferGuide);
    }
}

void CCardEntryNewOrbPassGuide::StateFuncTransferGuide() {
    LightStartLampOnly();
    if (IsStartPressed() || m_work->background.IsCountdownOver()) {
        EntrySound::kWindowClose.Play();
        m_work->background.StopCountdown();
        m_runner.ChangeState(&CCardEntryNewOrbPassGuide::StateFuncGuideClose);
    }
}

void CCardEntryNewOrbPassGuide::StateFuncGuideClose() {
    if (m_runner.IsFirstFrameOfState()) {
        TurnButtonLampsOff();
        m_work->notTiedGuide.Close();
    } else if (m_work->notTiedGuide.IsClosed()) {
        Return(framework::SceneValue(0));
    }
}

bool CCardEntryRegistScene::OnAttach(const framework::SceneValue& param) {
    static int attachCount = 0;
    zel_log_info(kLogCategory, "CCardEntryRegistScene::OnAttach %d", ++attachCount);
    if (!AttachWork(param, &CCardEntryRegistScene::StateFuncRegistAgreement))
        return false;
    using View = CardEntryPinView<CCardEntryRegistPassword>;
    // Made before the first frame runs, because the agreement state passes *m_pinView on as soon
    // as the answer is Yes.
    m_pinView = std::make_unique<View>(
        m_work->registPassword, m_work->background,
        View::Opening{kPinSeconds, CCardEntryRegistPassword::kNewNumber, EntryVoice::NewPin, false});
    RunFirstFrame();
    return true;
}

void CCardEntryRegistScene::OnDetach() {
    TurnButtonLampsOff();
    IOUtility::ResetLedColors();
    // Clears the copy even when the scene is detached in the middle of the confirmation.
    m_firstPin.fill('\0');
    zel_log_info(kLogCategory, "CCardEntryRegistScene::OnDetach");
    CCardEntryChildScene::OnDetach();
}

void CCardEntryRegistScene::SetPinMessage(std::uint32_t state) {
    m_work->registPassword.SetMessageState(state);
}

void CCardEntryRegistScene::FailWith(const char* decoratedText) {
    // The error is set to follow, not entered directly, so that Close first shuts the PIN window
    // and clears m_firstPin.
    FollowWithError(decoratedText);
    m_runner.ChangeStep(PinStep::Close);
}

void CCardEntryRegistScene::StateFuncRegistAgreement() {
    // The state stays here for as long as the question gives no answer. Anything but Yes ends the
    // scene as an error, and termsAgreed is not set.
    const auto choice = StepYesNoQuestion(m_work->agreement, m_runner, m_work->background);
    if (!choice)
        return;
    if (*choice == YesNoChoice::Yes) {
        m_work->termsAgreed = true;
        gamedata::GetPlayerInfo().hasCard = true;
        // Started here, not in StateFuncRegistPin, because a refused PIN enters that state again:
        // a start there would grant three new attempts each time.
        m_pinDialog.Start(*m_work->pin, *m_pinView, {.attempts = kPinAttempts});
        m_runner.ChangeState(&CCardEntryRegistScene::StateFuncRegistPin);
    } else {
        m_runner.ChangeState(&CCardEntryRegistScene::StateFuncReturnError);
    }
}

void CCardEntryRegistScene::StateFuncRegistPin() {
    CCardEntryRegistPassword& window = m_work->registPassword;
    PinInput& pin = *m_work->pin;
    const bool first = m_runner.IsFirstFrameOfStep();
    const bool confirming = m_runner.GetStep<PinStep>() == PinStep::Confirm;
    window.SetDigitCounts(pin.GetDigitCount(), confirming ? PinInput::kDigits : 0);
    switch (m_runner.GetStep<PinStep>()) {
        case PinStep::Typing:
        case PinStep::Confirm: TypePin(confirming); break;
        case PinStep::Activate: PollActivation(); break;
        case PinStep::Login: PollLogin(); break;
        case PinStep::Registered:
            if (first) {
                SetPinMessage(CCardEntryRegistPassword::kComplete);
                CelebratePinAccepted(m_work->background, EntryVoice::Registered);
            } else if (WaitStartOrTimeout(m_runner.GetFramesInStep())) {
                // This follow-up does more than name the next state: the Close step reads it to
                // tell success from failure, and decides by it whether the PIN is kept.
                m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncRegistGuide);
                m_runner.ChangeStep(PinStep::Close);
            }
            break;
        case PinStep::Refused:
            // Both entries are wiped before the next attempt, but the window stays open. TypePin
            // has already set the follow-up, StateFuncRegistPinRefused, which decides between a
            // retry and the error.
            pin.Wipe();
            m_firstPin.fill('\0');
            m_runner.ChangeState(m_runner.GetFollowUpState());
            EntrySound::StopWaitingLoop();
            EntrySound::kWindowClose.Play();
            PlayEntryVoice(EntryVoice::WrongPin);
            break;
        case PinStep::Close:
            if (first) {
                m_pinView->Close();
                // After success the PIN is only made inactive and its digits are kept, as the
                // check-in scene still reads them for e-money. With any other follow-up they are
                // wiped.
                if (m_runner.GetFollowUpState() == &CCardEntryRegistScene::StateFuncRegistGuide)
                    pin.SetActive(false);
                else
                    pin.Wipe();
                m_firstPin.fill('\0');
                EntrySound::StopWaitingLoop();
                EntrySound::kWindowClose.Play();
            } else if (window.IsClosed()) {
                m_runner.ChangeState(m_runner.GetFollowUpState());
            }
            break;
    }
}

void CCardEntryRegistScene::TypePin(bool confirming) {
    if (confirming && m_runner.IsFirstFrameOfStep())
        PlayEntryVoice(EntryVoice::ConfirmPin);
    const ui::PinDialog::Event event = m_pinDialog.Update();
    // Running out of time shows no error text: StateFuncReturnError follows, not StateFuncError.
    if (event == ui::PinDialog::Event::TimedOut) {
        IOUtility::ResetLedColors();
        m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncReturnError);
        m_runner.ChangeStep(PinStep::Close);
        return;
    }
    if (event != ui::PinDialog::Event::Typed)
        return;
    const std::string_view digits = m_work->pin->GetDigits();
    if (!confirming) {
        // Caught after the first entry, so the player is not asked to confirm a PIN that will be
        // turned down. It takes the Refused way, and so goes through Reject just as a mismatch
        // does.
        if (IsPinRefusedLocally(digits)) {
            m_work->background.StopCountdown();
            SetPinMessage(CCardEntryRegistPassword::kCannot);
            EntrySound::kFailure.Play();
            m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncRegistPinRefused);
            m_runner.ChangeStep(PinStep::Refused);
            return;
        }
        SetPinMessage(CCardEntryRegistPassword::kAgain);
        // The digits must be copied before TypeAgain, since the second entry goes into the same
        // PinInput that this view looks at.
        std::ranges::copy(digits, m_firstPin.begin());
        m_pinDialog.TypeAgain();
        framework::RequestSubMonitorPage(framework::SubMonitorPage::TenKeyAgain);
        m_runner.ChangeStep(PinStep::Confirm);
        return;
    }
    m_work->background.StopCountdown();
    // Both entries must agree in all kDigits places. One differing digit is enough for Refused,
    // and the next attempt then starts again from the first entry.
    if (std::memcmp(digits.data(), m_firstPin.data(), PinInput::kDigits) != 0) {
        SetPinMessage(CCardEntryRegistPassword::kRetry);
        m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncRegistPinRefused);
        m_runner.ChangeStep(PinStep::Refused);
        return;
    }
    // From here on activation and login read the digits from m_work->pin, so the copy is no longer
    // needed.
    m_firstPin.fill('\0');
    IOUtility::ResetLedColors();
    EntrySound::StartWaitingLoop();
    m_runner.ChangeStep(PinStep::Activate);
}

void CCardEntryRegistScene::PollActivation() {
    const bool first = m_runner.IsFirstFrameOfStep();
    // Called in each frame of the step: the first frame starts the call, later ones wait for it,
    // and the answer stays empty until the call is settled.
    const std::optional<CardCallAnswer> answer = StepCardManagerCall(
        network::CardMngOperation::CardActivate, first, m_runner.GetRefreshesInStep(),
        [this] {
            return ulm_cardmng_cardactivate(IOUtility::GetCardId(), network::GetInsertedCardKind(),
                                            m_work->pin->GetDigits());
        },
        ulm_cardmng_cardactivate_wait);
    if (!answer) {
        if (first)
            SetPinMessage(CCardEntryRegistPassword::kWait);
        return;
    }
    if (answer->IsOk()) {
        m_runner.ChangeStep(PinStep::Login);
        return;
    }
    if (!first)
        EntrySound::kFailure.Play();
    // The status counts only when the call itself did not fail. A refusal of the PIN gets its own
    // text; each other failure gets the general one.
    const bool pinRefused = !answer->failed && answer->status == UlmCardStatus::WrongPin;
    FailWith(pinRefused ? gamedata::TranslateText(kPinRefusedText).data() : GetLocalizedText(GetCallFailureText()));
}

// Logs in with the PIN that was just activated, so it can only follow PollActivation. The card is
// active by now, but a failure here still ends in the general error.
void CCardEntryRegistScene::PollLogin() {
    const bool first = m_runner.IsFirstFrameOfStep();
    const std::optional<CardCallAnswer> answer = StepCardManagerCall(
        network::CardMngOperation::PlayerLogin, first, m_runner.GetRefreshesInStep(),
        [this] { return ulm_cardmng_playerlogin(m_work->pin->GetDigits()); }, ulm_cardmng_playerlogin_wait);
    if (!answer)
        return;
    if (answer->IsOk())
        m_runner.ChangeStep(PinStep::Registered);
    else
        FailWith(GetLocalizedText(GetCallFailureText()));
}

void CCardEntryRegistScene::StateFuncRegistPinRefused() {
    switch (m_runner.GetStep<RefusedStep>()) {
        case RefusedStep::Decide:
            // Reject tells whether another attempt is left. If so, typing starts over in the
            // window that is still open; if not, the window is closed and the error text follows.
            if (m_pinDialog.Reject()) {
                m_runner.ChangeState(&CCardEntryRegistScene::StateFuncRegistPin);
                return;
            }
            m_pinView->Close();
            m_runner.ChangeStep(RefusedStep::Closing);
            break;
        case RefusedStep::Closing:
            if (!m_work->registPassword.IsClosed())
                break;
            SetErrorText(gamedata::TranslateText(kRegistrationFailedText));
            m_runner.ChangeState(&CCardEntryRegistScene::StateFuncError);
            break;
    }
}

void CCardEntryRegistScene::StateFuncRegistGuide() {
    CardEntryComponent::CCardEntryNewRegistGuide& guide = m_work->newRegistGuide;
    switch (m_runner.GetStep<GuideStep>()) {
        case GuideStep::Opening:
            if (m_runner.IsFirstFrameOfStep()) {
                guide.Open();
                EntrySound::kWindowOpen.Play();
            } else if (guide.IsShown()) {
                m_work->background.SetCountdown(kGuideSeconds);
                zel_log_info(kLogCategory, "the new member's guide takes START");
                m_runner.ChangeStep(GuideStep::Reading);
            }
            break;
        case GuideStep::Reading:
            LightStartLampOnly();
            if (IsStartPressed() || m_work->background.IsCountdownOver()) {
                TurnButtonLampsOff();
                m_work->background.StopCountdown();
                guide.Close();
                EntrySound::kWindowClose.Play();
                m_runner.ChangeStep(GuideStep::Closing);
            }
            break;
        case GuideStep::Closing:
            if (guide.IsClosed())
                m_runner.ChangeState(&CCardEntryRegistScene::StateFuncRegistLoad);
            break;
    }
}

void CCardEntryRegistScene::StateFuncRegistLoad() {
    CardEntryComponent::CCardEntryWarning& notice = m_work->warning;
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<LoadStep>()) {
        case LoadStep::Notice:
            if (first) {
                notice.Open(GetLocalizedText(gamedata::TextId::PleaseWait));
                EntrySound::kWindowOpen.Play();
            } else if (notice.IsShown()) {
                m_runner.ChangeStep(LoadStep::Load);
            }
            break;
        case LoadStep::Load:
            if (first) {
                // A request that cannot be started is treated like a failed one. The break leaves
                // the polling to the next frame.
                if (!OrbinetSetRequestGameLoad(IOUtility::GetCardNumber(), IOUtility::GetCardId()))
                    m_runner.ChangeStep(LoadStep::Busy);
                break;
            }
            switch (PollServiceRequest(network::GetServiceRequest<COrbServGameLoad>(), m_runner.GetRefreshesInStep())) {
                case RequestPoll::Pending: break;
                case RequestPoll::Done: m_runner.ChangeStep(LoadStep::Lock); break;
                default: m_runner.ChangeStep(LoadStep::Busy); break;
            }
            break;
        case LoadStep::Lock: {
            if (first) {
                gamedata::GetCreditState().frozenRequestSent = OrbinetSetRequestGameFrozen(network::kFreezeSeconds);
                if (!gamedata::GetCreditState().frozenRequestSent)
                    m_runner.ChangeStep(LoadStep::Busy);
                break;
            }
            const COrbServGameFrozen& frozen = network::GetServiceRequest<COrbServGameFrozen>();
            switch (PollServiceRequest(frozen, m_runner.GetRefreshesInStep())) {
                case RequestPoll::Pending: break;
                case RequestPoll::Done:
                    // An answered request is not yet a lock: the service can reply and still
                    // refuse, and then the player must not go on.
                    if (frozen.reply.result == network::FrozenReply::kRefused) {
                        m_runner.ChangeStep(LoadStep::Busy);
                    } else {
                        m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncReturnOk);
                        m_runner.ChangeStep(LoadStep::NoticeClose);
                    }
                    break;
                default: m_runner.ChangeStep(LoadStep::Busy); break;
            }
            break;
        }
        case LoadStep::NoticeClose:
            if (first) {
                notice.Close();
                EntrySound::kWindowClose.Play();
            } else if (notice.IsClosed()) {
                // Only the Lock step names StateFuncReturnOk, so success is reached through it
                // alone. With no follow-up set, the scene falls back to StateFuncError.
                m_runner.ChangeState(m_runner.GetFollowUpState() ? m_runner.GetFollowUpState()
                                                                 : &CCardEntryRegistScene::StateFuncError);
            }
            break;
        case LoadStep::Busy:
            // Busy does not wait for anything: it sets the error in one frame and lets NoticeClose
            // shut the notice before the error is shown.
            FollowWithError(GetLocalizedText(GetCallFailureText()));
            m_runner.ChangeStep(LoadStep::NoticeClose);
            break;
    }
}
