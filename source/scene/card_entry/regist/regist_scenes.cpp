#include "scene/card_entry/regist/regist_scenes.h"

#include <algorithm>
#include <cstring>

#include "framework/sub_monitor.h"
#include "gamedata/player/player_info.h"
#include "gamedata/text/localized_text.h"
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

namespace {

constexpr const char* kLogCategory = "CardEntry";
constexpr const char* kPinRefusedText = "[f:12][sz:22][c:ffffff]この暗証番号は登録できません。"_sjis;
constexpr const char* kRegistrationFailedText = "[f:12][sz:22][c:ffffff]暗証番号の登録に失敗しました。"_sjis;

constexpr std::uint32_t kChoiceSeconds = 30;
constexpr std::uint32_t kGuideSeconds = 80;
constexpr std::uint32_t kPinSeconds = 30;
constexpr std::uint32_t kRetriedPins = 2;

enum PinStep : int { kOpen, kFirst, kConfirm, kActivate, kLogin, kRegistered, kRefused, kClose };

using CardEntryComponent::CCardEntryNotTiedOrbPassGuide;
using CardEntryComponent::CCardEntryRegistPassword;
using CardEntryComponent::YesNoChoice;

}  // namespace

bool IsPinRefusedLocally(std::string_view pin) {
    return pin.size() == PinInput::kDigits && std::ranges::all_of(pin, [&](char digit) { return digit == pin[0]; });
}

bool CCardEntryNewOrbPassGuide::OnAttach(const SceneValue& param) {
    zel_log_info(kLogCategory, "CCardEntryNewOrbPassGuide::OnAttach");
    AttachWork(param, &CCardEntryNewOrbPassGuide::StateFuncGuideChoiceOpen);
    if (m_work)
        RunFirstFrame();
    return true;
}

void CCardEntryNewOrbPassGuide::OnDetach() {
    zel_log_info(kLogCategory, "CCardEntryNewOrbPassGuide::OnDetach");
    CCardEntryChildScene::OnDetach();
}

void CCardEntryNewOrbPassGuide::OnUpdate(bool childReturned, const SceneValue& result) {
    if (!m_work)
        return CBaseScene::OnUpdate(childReturned, result);
    CCardEntryChildScene::OnUpdate(childReturned, result);
}

void CCardEntryNewOrbPassGuide::StateFuncGuideChoiceOpen() {
    CCardEntryNotTiedOrbPassGuide& guide = m_work->notTiedGuide;
    if (m_runner.IsFirstFrameOfState()) {
        if (guide.GetChoice() != CCardEntryNotTiedOrbPassGuide::Choice::None)
            guide.SetChoice(CCardEntryNotTiedOrbPassGuide::Choice::None);
        guide.OpenChoice();
        EntrySound::kWindowOpen.Play();
    } else if (guide.IsChoiceShown()) {
        m_work->background.SetCountdown(kChoiceSeconds);
        m_runner.ChangeState(&CCardEntryNewOrbPassGuide::StateFuncGuideChoice);
    }
}

void CCardEntryNewOrbPassGuide::StateFuncGuideChoice() {
    using Choice = CCardEntryNotTiedOrbPassGuide::Choice;
    CCardEntryNotTiedOrbPassGuide& guide = m_work->notTiedGuide;
    const bool chosen = guide.GetChoice() != Choice::None;
    if (chosen)
        LightStartLampOnly();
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
    if (m_runner.IsFirstFrameOfState() || guide.IsDeciding() || !guide.IsChoicePageOut())
        return;
    m_work->background.StopCountdown();
    TurnButtonLampsOff();
    if (guide.GetChoice() == CCardEntryNotTiedOrbPassGuide::Choice::New) {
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
        Return(SceneValue(0));
    }
}

bool CCardEntryRegistScene::OnAttach(const SceneValue& param) {
    static int attachCount = 0;
    zel_log_info(kLogCategory, "CCardEntryRegistScene::OnAttach %d", ++attachCount);
    if (!AttachWork(param, &CCardEntryRegistScene::StateFuncRegistAgreement))
        return false;
    RunFirstFrame();
    return true;
}

void CCardEntryRegistScene::OnDetach() {
    TurnButtonLampsOff();
    IOUtility::ResetLedColors();
    m_firstPin.fill('\0');
    zel_log_info(kLogCategory, "CCardEntryRegistScene::OnDetach");
    CCardEntryChildScene::OnDetach();
}

void CCardEntryRegistScene::SetPinMessage(std::uint32_t state) {
    m_work->registPassword.SetMessageState(state);
}

void CCardEntryRegistScene::FailWith(const char* decoratedText) {
    FollowWithError(decoratedText);
    m_runner.ChangeStep(kClose);
}

void CCardEntryRegistScene::StateFuncRegistAgreement() {
    const auto choice = StepYesNoQuestion(m_work->agreement, m_runner, m_work->background);
    if (!choice)
        return;
    if (*choice == YesNoChoice::Yes) {
        m_work->termsAgreed = true;
        GetPlayerInfo().hasCard = true;
        m_runner.ChangeState(&CCardEntryRegistScene::StateFuncRegistPin);
    } else {
        m_runner.ChangeState(&CCardEntryRegistScene::StateFuncReturnError);
    }
}

void CCardEntryRegistScene::StateFuncRegistPin() {
    CCardEntryRegistPassword& window = m_work->registPassword;
    PinInput& pin = *m_work->pin;
    const bool first = m_runner.IsFirstFrameOfStep();
    const bool confirming = m_runner.GetStep<PinStep>() == kConfirm;
    window.SetDigitCounts(pin.GetDigitCount(), confirming ? PinInput::kDigits : 0);
    switch (m_runner.GetStep<PinStep>()) {
        case kOpen:
            if (first) {
                m_work->background.SetCountdown(kPinSeconds);
                pin.Reset();
                if (m_pinRetryCount != 0)
                    break;
                RequestSubMonitorPage(SubMonitorPage::TenKey);
                SetOperationGuide(m_work->background, OperationGuide::Keypad);
                SetPinMessage(CCardEntryRegistPassword::kNewNumber);
                window.Open();
                EntrySound::kWindowOpen.Play();
                PlayEntryVoice(EntryVoice::NewPin);
            } else if (window.IsShown()) {
                pin.Begin();
                m_runner.ChangeStep(kFirst);
            }
            break;
        case kFirst:
        case kConfirm: TypePin(confirming); break;
        case kActivate: PollActivation(); break;
        case kLogin: PollLogin(); break;
        case kRegistered:
            if (first) {
                GetCreditState().playerEntered = true;
                IOUtility::SetCardHold(true);
                SetPinMessage(CCardEntryRegistPassword::kComplete);
                SetOperationGuide(m_work->background, OperationGuide::GoOn);
                EntrySound::StopWaitingLoop();
                EntrySound::kSuccess.Play();
                PlayEntryVoice(EntryVoice::Registered);
            } else if (WaitStartOrTimeout(m_runner.GetFramesInStep())) {
                m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncRegistGuide);
                m_runner.ChangeStep(kClose);
            }
            break;
        case kRefused:
            pin.Wipe();
            m_firstPin.fill('\0');
            m_runner.ChangeState(m_runner.GetFollowUpState());
            EntrySound::StopWaitingLoop();
            EntrySound::kWindowClose.Play();
            PlayEntryVoice(EntryVoice::WrongPin);
            break;
        case kClose:
            if (first) {
                RequestPreviousSubMonitorPage();
                SetOperationGuide(m_work->background, OperationGuide::SignedIn);
                window.Close();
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
    PinInput& pin = *m_work->pin;
    if (confirming && m_runner.IsFirstFrameOfStep())
        PlayEntryVoice(EntryVoice::ConfirmPin);
    if (m_work->background.IsCountdownOver()) {
        IOUtility::ResetLedColors();
        m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncReturnError);
        m_runner.ChangeStep(kClose);
        return;
    }
    if (!pin.IsFull())
        return;
    const std::string_view digits = pin.GetDigits();
    if (!confirming) {
        if (IsPinRefusedLocally(digits)) {
            m_work->background.StopCountdown();
            SetPinMessage(CCardEntryRegistPassword::kCannot);
            EntrySound::kFailure.Play();
            m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncRegistPinRefused);
            m_runner.ChangeStep(kRefused);
            return;
        }
        SetPinMessage(CCardEntryRegistPassword::kAgain);
        std::ranges::copy(digits, m_firstPin.begin());
        pin.Begin();
        RequestSubMonitorPage(SubMonitorPage::TenKeyAgain);
        m_runner.ChangeStep(kConfirm);
        return;
    }
    m_work->background.StopCountdown();
    if (std::memcmp(digits.data(), m_firstPin.data(), PinInput::kDigits) != 0) {
        SetPinMessage(CCardEntryRegistPassword::kRetry);
        m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncRegistPinRefused);
        m_runner.ChangeStep(kRefused);
        return;
    }
    m_firstPin.fill('\0');
    IOUtility::ResetLedColors();
    EntrySound::StartWaitingLoop();
    m_runner.ChangeStep(kActivate);
}

void CCardEntryRegistScene::PollActivation() {
    const bool first = m_runner.IsFirstFrameOfStep();
    const std::optional<CardCallAnswer> answer = StepCardManagerCall(
        CardMngOperation::CardActivate, first, m_runner.GetFramesInStep(),
        [this] {
            return ulm_cardmng_cardactivate(IOUtility::GetCardId(), GetInsertedCardKind(), m_work->pin->GetDigits());
        },
        ulm_cardmng_cardactivate_wait);
    if (!answer) {
        if (first)
            SetPinMessage(CCardEntryRegistPassword::kWait);
        return;
    }
    if (answer->IsOk()) {
        m_runner.ChangeStep(kLogin);
        return;
    }
    if (!first)
        EntrySound::kFailure.Play();
    const bool pinRefused = !answer->failed && answer->status == UlmCardStatus::WrongPin;
    FailWith(pinRefused ? kPinRefusedText : GetLocalizedText(TextId::ServersBusy));
}

void CCardEntryRegistScene::PollLogin() {
    const bool first = m_runner.IsFirstFrameOfStep();
    const std::optional<CardCallAnswer> answer = StepCardManagerCall(
        CardMngOperation::PlayerLogin, first, m_runner.GetFramesInStep(),
        [this] { return ulm_cardmng_playerlogin(m_work->pin->GetDigits()); }, ulm_cardmng_playerlogin_wait);
    if (!answer)
        return;
    if (answer->IsOk())
        m_runner.ChangeStep(kRegistered);
    else
        FailWith(GetLocalizedText(TextId::ServersBusy));
}

void CCardEntryRegistScene::StateFuncRegistPinRefused() {
    CCardEntryRegistPassword& window = m_work->registPassword;
    switch (m_runner.GetStep()) {
        case 0:
            if (m_pinRetryCount < kRetriedPins) {
                ++m_pinRetryCount;
                m_runner.ChangeState(&CCardEntryRegistScene::StateFuncRegistPin);
                return;
            }
            ++m_pinRetryCount;
            RequestPreviousSubMonitorPage();
            SetOperationGuide(m_work->background, OperationGuide::SignedIn);
            window.Close();
            m_runner.NextStep();
            break;
        default:
            if (!window.IsClosed())
                break;
            SetErrorText(kRegistrationFailedText);
            m_runner.ChangeState(&CCardEntryRegistScene::StateFuncError);
            break;
    }
}

void CCardEntryRegistScene::StateFuncRegistGuide() {
    CardEntryComponent::CCardEntryNewRegistGuide& guide = m_work->newRegistGuide;
    switch (m_runner.GetStep()) {
        case 0:
            if (m_runner.IsFirstFrameOfStep()) {
                guide.Open();
                EntrySound::kWindowOpen.Play();
            } else if (guide.IsShown()) {
                m_work->background.SetCountdown(kGuideSeconds);
                m_runner.NextStep();
            }
            break;
        case 1:
            LightStartLampOnly();
            if (IsStartPressed() || m_work->background.IsCountdownOver()) {
                TurnButtonLampsOff();
                m_work->background.StopCountdown();
                guide.Close();
                EntrySound::kWindowClose.Play();
                m_runner.NextStep();
            }
            break;
        default:
            if (guide.IsClosed())
                m_runner.ChangeState(&CCardEntryRegistScene::StateFuncRegistLoad);
            break;
    }
}

void CCardEntryRegistScene::StateFuncRegistLoad() {
    enum Step : int { kNotice, kLoad, kLock, kNoticeClose, kBusy };
    CardEntryComponent::CCardEntryWarning& notice = m_work->warning;
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<Step>()) {
        case kNotice:
            if (first) {
                notice.Open(GetLocalizedText(TextId::PleaseWait));
                EntrySound::kWindowOpen.Play();
            } else if (notice.IsShown()) {
                m_runner.ChangeStep(kLoad);
            }
            break;
        case kLoad:
            if (first) {
                if (!OrbinetSetRequestGameLoad(IOUtility::GetCardNumber(), IOUtility::GetCardId()))
                    m_runner.ChangeStep(kBusy);
                break;
            }
            switch (PollServiceRequest(GetServiceRequest<COrbServGameLoad>(), m_runner.GetFramesInStep())) {
                case RequestPoll::Pending: break;
                case RequestPoll::Done: m_runner.ChangeStep(kLock); break;
                default: m_runner.ChangeStep(kBusy); break;
            }
            break;
        case kLock:
            if (first) {
                GetCreditState().frozenRequestSent = OrbinetSetRequestGameFrozen(kFreezeSeconds);
                if (!GetCreditState().frozenRequestSent)
                    m_runner.ChangeStep(kBusy);
                break;
            }
            switch (PollServiceRequest(GetServiceRequest<COrbServGameFrozen>(), m_runner.GetFramesInStep())) {
                case RequestPoll::Pending: break;
                case RequestPoll::Done:
                    if (GetServiceRequest<COrbServGameFrozen>().reply.result == FrozenReply::kRefused) {
                        m_runner.ChangeStep(kBusy);
                    } else {
                        m_runner.SetFollowUpState(&CCardEntryRegistScene::StateFuncReturnOk);
                        m_runner.ChangeStep(kNoticeClose);
                    }
                    break;
                default: m_runner.ChangeStep(kBusy); break;
            }
            break;
        case kNoticeClose:
            if (first) {
                notice.Close();
                EntrySound::kWindowClose.Play();
            } else if (notice.IsClosed()) {
                m_runner.ChangeState(m_runner.GetFollowUpState() ? m_runner.GetFollowUpState()
                                                                 : &CCardEntryRegistScene::StateFuncError);
            }
            break;
        case kBusy:
            FollowWithError(GetLocalizedText(TextId::ServersBusy));
            m_runner.ChangeStep(kNoticeClose);
            break;
    }
}
