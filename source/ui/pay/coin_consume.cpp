/*
 * Runs the dialogues around paying: choosing a kind of payment, checking in an e-money card, and
 * paying. The Start methods store the request and switch the runner to a state function, which
 * Update advances once a frame until it falls back to StateFuncIdle. A payment passes through
 * StateFuncReauth, which may ask for the PIN, and FinishReauth hands it to StateFuncConsume.
 * Check-in and payment report through m_result, Busy until an outcome is known, while a choice
 * reports through m_selectedKind. The overlay's countdown is shared with the menu, so the steps
 * hold, refill or release it as the owner's rules say.
 */
#include "ui/pay/coin_consume.h"

#include <algorithm>

#include "framework/sub_monitor.h"
#include "gamedata/player/player_info.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "io/lamps.h"
#include "network/service/library_calls.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/region.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/pay/payment_select.h"
#include "ui/pay/vorlix_window.h"

namespace {

using namespace CoinConsumeComponents;
namespace M = VorlixMessage;

constexpr const char* kLogCategory = "CoinConsume";
constexpr std::uint32_t kCheckinStartFrames = 600;
constexpr std::uint32_t kAddedSecondsOnCoin = 60;
constexpr std::uint32_t kWarningSeconds = 11;
constexpr std::uint32_t kQuestionSeconds = 10;
constexpr std::uint32_t kPinSeconds = 20;
constexpr std::uint32_t kReauthWaitFrames = 41;
constexpr std::uint32_t kConsumeResultMs = 3000;
constexpr std::uint32_t kConsumeSkipMs = 1000;
constexpr std::uint32_t kExcessMs = 5000;
constexpr std::uint32_t kPinAttempts = 3;

constexpr ui::SoundCue kOpenSound = WidgetSound::kWindowOpen;
constexpr ui::SoundCue kCloseSound = WidgetSound::kWindowClose;
constexpr ui::SoundCue kCancelCloseSound{Sound::Bank::System, 94};
constexpr ui::SoundCue kFailSound{Sound::Bank::Credit, 2};
constexpr ui::SoundCue kPaidSound{Sound::Bank::Credit, 1};
constexpr ui::SoundCue kWarningSound{Sound::Bank::System, 85};
constexpr ui::SoundCue kChoiceSound{Sound::Bank::System, 16};
constexpr ui::SoundCue kYesSound{Sound::Bank::System, 17};
constexpr ui::SoundCue kConfirmedSound{Sound::Bank::System, 2};
constexpr ui::SoundCue kWrongSound{Sound::Bank::System, 3};
constexpr int kWaitLoopSound = 97;

// Pages of the guide at the foot of the screen.
constexpr char kOwnGuide[] = "operation_01";
constexpr char kNextGuide[] = "operation_02";
constexpr char kAnswerGuide[] = "operation_03";
constexpr char kKeypadGuide[] = "operation_05";

bool IsCheckedIn() {
    return ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn;
}

// Starting the time also lifts a hold on the overlay, because SetTime then goes through
// ResumeTimer.
void SetCountdown(std::uint32_t seconds) {
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->SetTime(seconds, true);
}

void ShowGuidePage(const char* label) {
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetOperationVisible(true);
        overlay->SetOperationLabel(label);
    }
}

/// While the PIN is being checked no key is taken, so no key is offered.
void HideGuide() {
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->SetOperationVisible(false);
}

void PlayWaitLoop(bool play) {
    if (play)
        CtrlSound::Play(Sound::Bank::System, kWaitLoopSound, true);
    else
        CtrlSound::Stop(Sound::Bank::System, kWaitLoopSound);
}

/// A result that was shown long enough, or cut short by START.
bool IsMessageOver(std::uint32_t ms, std::uint32_t fullMs, std::uint32_t skipMs, bool skippable = true) {
    // With 3000 and 1000, a START at 800 ms is ignored, one at 1200 ms ends the message, and
    // without one it ends after 3000 ms. An early press is not remembered.
    return ms > fullMs || (skippable && ms > skipMs && IsStartTriggered());
}

int GetBalance() {
    // A negative answer from the balance query is shown as 0.
    return std::max(ulm_orbcoin_query_balance(), 0);
}

void ShowPreviousSubMonitorPage() {
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->RequestPage(subMonitor->GetPreviousPage());
}

/// The e-money consume's breadcrumbs, numbered in their order.
enum class ConsumeMark { Sending, Sent, Answered, Shown, Over };

void MarkConsume(ConsumeMark mark) {
    // The number printed is the enumerator's position, from 0 for Sending to 4 for Over, so
    // reordering ConsumeMark changes what a crash report says.
    CrashReportPrintf("CoinConsume (ORBCOIN:%d)", static_cast<int>(mark));
}

/// The marks of the answer and its result, which only some owners' rules ask for.
void MarkResult(const PaymentRules& rules, ConsumeMark mark) {
    if (rules.marksTheResult)
        MarkConsume(mark);
}

// Each state starts at the first enumerator of its steps, so the opening step has to stay in
// front.
enum class CheckinStep { Opening, Checking, Result, Closing };
enum class SelectStep { Opening, Selecting, Closing };
enum class ConsumeStep { Opening, Consuming, Result, Excess, Closing, Done, Notice, NoticeClosing };

}  // namespace

enum class CoinConsume::ReauthStep {
    QuestionOpen,
    Question,
    Pin,
    Checking,
    Confirmed,
    Wrong,
    Failed,
    Cancelled,
    Close
};

CoinConsume::CoinConsume() {
    m_runner.Start(this, &CoinConsume::StateFuncIdle);
}

CoinConsume::~CoinConsume() = default;

void CoinConsume::PrepareGlyphs() {
    CPaymentSelectComponent::PrepareGlyphs();
}

// Releases what an earlier Init made before building anew, then puts the runner back to idle, so
// an unfinished dialogue does not go on with the new windows.
void CoinConsume::Init(QZ2D::Priority priority) {
    Release();
    m_paymentSelect = std::make_unique<CPaymentSelectComponent>();
    m_vorlixWindow = std::make_unique<CVorlixWindow>();
    m_paymentSelect->Initialize(priority);
    m_vorlixWindow->Initialize(priority);
    m_pin.Reset();
    m_runner.Start(this, &CoinConsume::StateFuncIdle);
}

// Each component is tested, so this also works before the first Init. Both PIN buffers and the
// card's id are wiped along with the windows.
void CoinConsume::Release() {
    if (m_paymentSelect)
        m_paymentSelect->Release();
    if (m_vorlixWindow)
        m_vorlixWindow->Release();
    m_paymentSelect.reset();
    m_vorlixWindow.reset();
    m_pin.Reset();
    WipeCheckinPin();
}

void CoinConsume::Update() {
    // Cleared before the state runs, so a decision is visible for one update. The windows are
    // updated after the runner and so see in the same frame what a step has just asked of them.
    m_decided = false;
    m_runner.Update();
    if (m_vorlixWindow)
        m_vorlixWindow->Update();
    if (m_paymentSelect)
        m_paymentSelect->Update();
    UpdatePinInput(m_pin);
}

void CoinConsume::Draw() {
    if (m_vorlixWindow)
        m_vorlixWindow->Draw();
    if (m_paymentSelect)
        m_paymentSelect->Draw();
}

void CoinConsume::StartPaymentSelect(QZ2D::CLayerBase* panel, gamedata::GameMode mode, PayKind presetKind) {
    m_selectedKind = PayKinds::kNone;
    m_resultCompanion = 0;
    m_presetKind = presetKind;
    const ui::PaymentKinds options = GetPaymentKinds(mode, GetRegionCode(), IsCheckedIn());
    // A preset in either range of kinds is taken without opening the list, and the runner keeps
    // its state. The test relies on the numeric order of the PayKinds values.
    const bool presetTaken = (presetKind >= PayKinds::kLightCredit && presetKind <= PayKinds::kParadiseVorlix) ||
                             (presetKind >= PayKinds::kPremiumTimeCredit && presetKind <= PayKinds::kMegamixVorlix);
    if (presetTaken) {
        m_selectedKind = presetKind;
        return;
    }
    if (!m_paymentSelect)
        return;
    ui::PaymentKinds shown{};
    std::size_t count = 0;
    // Kinds that need a card are left out for a player without one. The rest are packed to the
    // front, so a dropped kind in second place lets the third move up.
    for (const PayKind kind : options) {
        const bool needsCard = kind == PayKinds::kBlasterCredit || kind == PayKinds::kBlasterVorlix ||
                               kind == PayKinds::kPremiumTimeCredit || kind == PayKinds::kPremiumTimeVorlix;
        if (kind != PayKinds::kNone && !(needsCard && !gamedata::GetPlayerInfo().hasCard))
            shown[count++] = kind;
    }
    m_paymentSelect->SetOptions(shown);
    m_paymentSelect->SetBackOnly(false);
    m_paymentSelect->SetMode(mode);
    m_paymentSelect->Setup(panel);
    m_paymentSelect->ResetBlink();
    m_paymentSelect->Open();
    m_runner.ChangeState(&CoinConsume::StateFuncPaymentSelect);
}

void CoinConsume::DropPaymentPanel() {
    if (m_paymentSelect)
        m_paymentSelect->DropPanel();
}

// Card, kind and PIN are copied because the request goes out some frames later, when the window
// has opened.
void CoinConsume::StartCheckin(std::string_view cardId, UlmCardKind kind, std::string_view pin) {
    m_result = PayResult::Busy;
    m_checkinCard = cardId;
    m_checkinKind = kind;
    m_checkinPin.Reset();
    m_checkinPin.Begin();
    for (const char digit : pin)
        m_checkinPin.Append(digit);
    m_checkinPin.SetActive(false);
    m_runner.ChangeState(&CoinConsume::StateFuncCheckin);
}

// Credit payments take this way too; the PIN state passes straight on when there is no e-money
// session or no need to ask.
void CoinConsume::StartPayment(PayKind kind, int count, bool premium, const PaymentRules& rules) {
    m_result = PayResult::Busy;
    m_rules = rules;
    m_kindToPay = kind;
    m_countToPay = count;
    m_premiumToPay = premium;
    m_runner.ChangeState(&CoinConsume::StateFuncReauth);
}

void CoinConsume::ShowVorlix(int message, int a, int b) {
    if (m_vorlixWindow)
        m_vorlixWindow->SetMessage(message, a, b);
}

void CoinConsume::WipeCheckinPin() {
    m_checkinPin.Reset();
    // The characters are overwritten first, because clear() just sets the length to 0 and would
    // leave the id in the string's memory.
    std::fill(m_checkinCard.begin(), m_checkinCard.end(), '\0');
    m_checkinCard.clear();
}

void CoinConsume::StateFuncCheckin() {
    CVorlixWindow* window = m_vorlixWindow.get();
    // Without a window the check-in fails at once, and the copied PIN is still wiped.
    if (!window) {
        WipeCheckinPin();
        m_result = PayResult::Failed;
        m_runner.ChangeState(&CoinConsume::StateFuncIdle);
        return;
    }
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<CheckinStep>()) {
        case CheckinStep::Opening:
            if (first) {
                kOpenSound.Play();
                window->Open(M::kCheckingIn);
            } else if (window->IsShown()) {
                m_runner.ChangeStep(CheckinStep::Checking);
            }
            break;
        case CheckinStep::Checking:
            // The request is sent on the step's first frame and its status is polled from the next
            // one.
            if (first) {
                window->SetColour(VorlixColour::Gray);
                ShowVorlix(M::kCheckingIn);
                ulm_orbcoin_checkin(m_checkinCard, m_checkinKind, m_checkinPin.GetDigits());
                break;
            }
            switch (ulm_orbcoin_query_checkin_status()) {
                // Busy returns rather than breaks, so the wipe and the change of step below are
                // reached with an answer alone.
                case UlmOrbcoinResult::Busy: return;
                case UlmOrbcoinResult::Maintenance:
                    kFailSound.Play();
                    ShowVorlix(M::kMaintenance);
                    m_result = PayResult::Maintenance;
                    break;
                case UlmOrbcoinResult::Done:
                    ShowVorlix(M::kCheckedIn);
                    m_result = PayResult::Done;
                    break;
                default:
                    kFailSound.Play();
                    ShowVorlix(M::kNotUsable);
                    m_result = PayResult::Failed;
                    break;
            }
            // The card and PIN have served once an answer is in. The result is already set here,
            // while the window still shows its message and closes.
            WipeCheckinPin();
            m_runner.ChangeStep(CheckinStep::Result);
            break;
        case CheckinStep::Result:
            // START closes the message at once; otherwise it stays for 600 frames, ten seconds at
            // 60 per second.
            if (IsStartTriggered() || m_runner.GetFramesInStep() >= kCheckinStartFrames)
                m_runner.ChangeStep(CheckinStep::Closing);
            break;
        case CheckinStep::Closing:
            if (first) {
                window->Close();
                kCloseSound.Play();
            } else if (window->IsIdle()) {
                m_runner.ChangeState(&CoinConsume::StateFuncIdle);
            }
            break;
    }
}

void CoinConsume::UpdateSelectGuides(bool decidable) {
    if (!CmnSysOverlay::Find())
        return;
    IOUtility::ButtonLamps& lamps = IOUtility::GetButtonLamps();
    // The other lamps go dark first, so START is lit just while a press would be accepted. Without
    // an overlay the lamps are left alone.
    lamps.SetAll(IOUtility::LampMode::Off);
    if (decidable)
        lamps[qzio::Button::Start] = IOUtility::LampMode::On;
}

void CoinConsume::StateFuncPaymentSelect() {
    CPaymentSelectComponent* select = m_paymentSelect.get();
    if (!select) {
        m_runner.ChangeState(&CoinConsume::StateFuncIdle);
        return;
    }
    // A refusal counts as selecting, or the step below would take the list as finished and read a
    // choice from it.
    const bool selecting = select->IsSelecting() || select->IsRefusing();
    switch (m_runner.GetStep<SelectStep>()) {
        case SelectStep::Opening:
            if (selecting) {
                zel_log_info(kLogCategory, "the payment list takes the choice");
                m_runner.ChangeStep(SelectStep::Selecting);
            }
            break;
        case SelectStep::Selecting: {
            if (selecting) {
                CmnSysOverlay* overlay = CmnSysOverlay::Find();
                // A coin or a service credit gives the player a fresh 60 seconds, and this also
                // starts a held countdown.
                if (IOUtility::IsTriggered(IO::Switch::Coin) || IOUtility::IsTriggered(IO::Switch::Service)) {
                    SetCountdown(kAddedSecondsOnCoin);
                } else if (overlay && IOUtility::IsAnyBtTriggered() && overlay->IsTimerHeld() &&
                           overlay->GetTimeLeft() > 0) {
                    // While the timer is held, a BT press takes one second off. Going from 12 to
                    // 11 is silent, from 11 to 10 gives the warning sound, and at 0 presses do
                    // nothing. SetTimeLeft also books the second as negative time given.
                    overlay->SetTimeLeft(overlay->GetTimeLeft() - 1);
                    if (overlay->GetTimeLeft() < kWarningSeconds)
                        kWarningSound.Play();
                }
                // Turns to both sides in one frame cancel out and leave 0.
                int direction = 0;
                using IOUtility::KnobResolution;
                if (IOUtility::IsKnobTurnedRight(IO::Knob::Both, KnobResolution::Coarse))
                    direction += 1;
                if (IOUtility::IsKnobTurnedLeft(IO::Knob::Both, KnobResolution::Coarse))
                    direction -= 1;
                // The end of the countdown is handed to the list as an input, so the list itself
                // settles what is chosen then.
                select->SetInputs(direction, IsStartTriggered(), IOUtility::IsBothFxTriggered(),
                                  CmnSysOverlay::IsCountdownOver());
                UpdateSelectGuides(select->CanDecide());
                break;
            }
            // Reached once the list has stopped selecting. A kind that is not sold in the region
            // becomes kNone, which later reads as no choice.
            PayKind kind = select->GetChosenKind();
            if (!ui::IsPayKindSoldIn(kind, GetRegionCode()))
                kind = PayKinds::kNone;
            m_proposedKind = kind;
            UpdateSelectGuides(false);
            m_runner.ChangeStep(SelectStep::Closing);
            break;
        }
        case SelectStep::Closing:
            // True for the one frame in which closing begins, and not for kNone. The selected kind
            // follows when the panel has closed, so callers can react to the decision earlier.
            m_decided = m_runner.IsFirstFrameOfStep() && m_proposedKind != PayKinds::kNone;
            if (select->IsClosed()) {
                m_selectedKind = m_proposedKind;
                m_runner.ChangeState(&CoinConsume::StateFuncIdle);
            }
            break;
    }
}

// The way out of the PIN state whether the PIN was confirmed, not needed or cancelled.
// StateFuncConsume decides what still can be paid.
void CoinConsume::FinishReauth() {
    m_pin.Wipe();
    ShowGuidePage(kOwnGuide);
    m_runner.ChangeState(&CoinConsume::StateFuncConsume);
}

// Where the owner keeps its countdown, the time is raised and not cut: for 10 seconds, 5 left
// become 10 while 25 left stay 25. SetTimeLeft caps the raise at the time that was set. Other
// owners get a new countdown.
void CoinConsume::SetStepCountdown(std::uint32_t seconds) const {
    if (!m_rules.keepsCountdown) {
        SetCountdown(seconds);
        return;
    }
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (overlay && overlay->GetTimeLeft() < seconds)
        overlay->SetTimeLeft(seconds);
}

// Has an effect just for owners that keep their countdown, and in normal operation. Checking a PIN
// and consuming hold it, so each way out of them has to release it.
void CoinConsume::HoldMenuCountdown(bool hold) const {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (!m_rules.keepsCountdown || !overlay || !gamedata::IsNormalOperation())
        return;
    if (hold)
        overlay->HoldTimer();
    else
        overlay->ResumeTimer();
}

// Undoes what the check of an earlier PIN left behind, namely the held countdown and the hidden
// guide, before the player types again.
void CoinConsume::BeginAttempt(std::uint32_t) {
    HoldMenuCountdown(false);
    SetStepCountdown(kPinSeconds);
    framework::RequestSubMonitorPage(framework::SubMonitorPage::TenKey);
    ShowGuidePage(kKeypadGuide);
}

bool CoinConsume::IsTimeUp() const {
    return CmnSysOverlay::IsCountdownOver();
}

void CoinConsume::StateFuncReauth() {
    CVorlixWindow* window = m_vorlixWindow.get();
    if (m_runner.IsFirstFrameOfState()) {
        // Tested on the state's first frame alone. A session that needs no PIN goes on to the
        // payment without a window.
        if (!window || !IsCheckedIn() || !ulm_orbcoin_query_reauth_need()) {
            FinishReauth();
            return;
        }
        m_pinDialog.Start(m_pin, *this, {.attempts = kPinAttempts, .takeDigitsAtOnce = true});
        // No answer is preselected, so START does nothing until a knob has been turned.
        m_choice = static_cast<int>(VorlixChoice::None);
    }
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<ReauthStep>()) {
        case ReauthStep::QuestionOpen:
        case ReauthStep::Question: AskForReauth(first); break;
        case ReauthStep::Pin: TypeReauthPin(); break;
        case ReauthStep::Checking: CheckReauthPin(first); break;
        case ReauthStep::Confirmed:
            if (first) {
                ShowVorlix(M::kPinConfirmed);
                kConfirmedSound.Play();
            }
            ShowReauthResult(first, ReauthStep::Close);
            break;
        case ReauthStep::Wrong:
            if (first) {
                ShowVorlix(M::kWrongPin);
                kWrongSound.Play();
            }
            // A wrong PIN leads back to the typing step.
            ShowReauthResult(first, ReauthStep::Pin);
            break;
        case ReauthStep::Failed:
            if (first) {
                m_pinDialog.Cancel();
                ShowVorlix(M::kPinFailed);
                kWrongSound.Play();
            }
            // Running out of time or tries goes on as a cancel, so it ends the e-money session as
            // well.
            ShowReauthResult(first, ReauthStep::Cancelled);
            break;
        case ReauthStep::Cancelled:
            if (first) {
                m_pinDialog.Cancel();
                if (!m_rules.keepsCountdown)
                    SetCountdown(0);
                ShowVorlix(M::kCancelled);
                kFailSound.Play();
            }
            ShowReauthResult(first, ReauthStep::Close);
            break;
        case ReauthStep::Close:
            // By now a cancel has checked the card out, so the session tells which closing sound
            // fits.
            if (first) {
                (IsCheckedIn() ? kCloseSound : kCancelCloseSound).Play();
                window->Close();
            } else if (window->IsIdle()) {
                // The check of the PIN may have left the menu's countdown held. It is released
                // here before the payment, which takes its own hold.
                HoldMenuCountdown(false);
                FinishReauth();
            }
            break;
    }
}

void CoinConsume::AskForReauth(bool first) {
    CVorlixWindow& window = *m_vorlixWindow;
    if (m_runner.GetStep<ReauthStep>() == ReauthStep::QuestionOpen) {
        // Set again on each frame of the opening, so the time the window needs is not taken from
        // the ten seconds for the answer.
        if (!m_rules.keepsCountdown)
            SetCountdown(kQuestionSeconds);
        if (first && window.IsIdle()) {
            kOpenSound.Play();
            window.Open(m_rules.questionMessage, m_choice, ulm_orbcoin_query_last_notch());
        } else if (!first && window.IsShown()) {
            m_runner.ChangeStep(ReauthStep::Question);
        }
        return;
    }
    // Both knobs are added, so either one can choose, and equal turns in opposite directions
    // cancel out.
    const int knob = IOUtility::GetKnobDelta(IO::Knob::Left) + IOUtility::GetKnobDelta(IO::Knob::Right);
    const bool start = IsStartTriggered();
    constexpr int kYes = static_cast<int>(VorlixChoice::Yes);
    constexpr int kNo = static_cast<int>(VorlixChoice::No);
    if (first) {
        kFailSound.Play();
        SetStepCountdown(kQuestionSeconds);
        ShowGuidePage(kAnswerGuide);
    } else if (CmnSysOverlay::IsCountdownOver()) {
        m_runner.ChangeStep(ReauthStep::Cancelled);
    } else if (knob < 0 && m_choice != kYes) {
        m_choice = kYes;
        kChoiceSound.Play();
    } else if (knob > 0 && m_choice != kNo) {
        m_choice = kNo;
        kChoiceSound.Play();
    } else if (knob == 0 && start && m_choice == kYes) {
        kYesSound.Play();
        m_runner.ChangeStep(ReauthStep::Pin);
    } else if (knob == 0 && start && m_choice == kNo) {
        m_runner.ChangeStep(ReauthStep::Cancelled);
    }
    // Sent on each frame of the question, so a new choice shows in the frame of its turn.
    ShowVorlix(m_rules.questionMessage, m_choice, ulm_orbcoin_query_last_notch());
}

// Either end of the typing brings back the sub monitor's page from before the keypad, which
// BeginAttempt had requested.
void CoinConsume::TypeReauthPin() {
    switch (m_pinDialog.Update()) {
        case ui::PinDialog::Event::None: break;
        case ui::PinDialog::Event::TimedOut:
            ShowPreviousSubMonitorPage();
            m_runner.ChangeStep(ReauthStep::Failed);
            break;
        case ui::PinDialog::Event::Typed:
            // The typing is over, so the time goes to 0; BeginAttempt sets it again if there is
            // another try.
            if (!m_rules.keepsCountdown)
                SetCountdown(0);
            ShowPreviousSubMonitorPage();
            m_runner.ChangeStep(ReauthStep::Checking);
            break;
    }
    // The window is given the number of digits typed and not the digits.
    ShowVorlix(M::kEnterPin, static_cast<int>(m_pin.GetDigitCount()));
}

// The first frame puts up the waiting message and sound, and the PIN is sent in a later one, so
// the player sees the message before the call is made.
void CoinConsume::CheckReauthPin(bool first) {
    if (first) {
        HoldMenuCountdown(true);
        PlayWaitLoop(true);
        HideGuide();
        ShowVorlix(M::kPleaseWait);
        return;
    }
    // An owner's checkMs sets the wait in milliseconds; with 0 it is 41 frames, about 0.7 seconds
    // at 60 per second.
    const bool waited = m_rules.checkMs > 0 ? m_runner.GetMsInStep() >= m_rules.checkMs
                                            : m_runner.GetFramesInStep() >= kReauthWaitFrames;
    if (!waited)
        return;
    PlayWaitLoop(false);
    const UlmOrbcoinResult result = ulm_orbcoin_reauth(m_pin.GetDigits());
    // The digits are wiped as soon as the call has returned, whatever its result, so another try
    // starts from an empty buffer.
    m_pin.Wipe();
    if (result == UlmOrbcoinResult::Done)
        m_runner.ChangeStep(ReauthStep::Confirmed);
    else
        m_runner.ChangeStep(m_pinDialog.Reject() ? ReauthStep::Wrong : ReauthStep::Failed);
}

/// A result that stays until it was shown long enough or START cut it short; a cancel also ends the e-money
/// session for the play.
void CoinConsume::ShowReauthResult(bool first, ReauthStep next) {
    if (first)
        ShowGuidePage(kNextGuide);
    if (first || !IsMessageOver(m_runner.GetMsInStep(), m_rules.resultMs, m_rules.resultSkipMs))
        return;
    // Done when the message ends and before the step changes, so the closing step already finds
    // the session gone and StateFuncConsume finds the stop flag set.
    if (m_runner.GetStep<ReauthStep>() == ReauthStep::Cancelled) {
        gamedata::GetCreditState().vorlixStoppedForPlay = true;
        OrbcoinCheckoutIfCheckedIn();
    }
    m_runner.ChangeStep(next);
}

// A credit payment is settled within one frame. The status has to be read before it is cleared,
// and the three numbered lines show in a crash report how far the payment came.
void CoinConsume::ConsumeCreditKind() {
    CrashReportPrintf("CoinConsume (COIN:%d)", 0);
    const bool consumed = ConsumePayment(m_kindToPay, m_countToPay, m_premiumToPay);
    CrashReportPrintf("CoinConsume (COIN:%d)", 1);
    const PayResult status = GetConsumeStatus(m_kindToPay);
    ui::ClearConsumeStatus();
    CrashReportPrintf("CoinConsume (COIN:%d)", 2);
    // Done needs both the call's own success and a Done status; whatever else comes back is
    // reported as Short.
    m_result = consumed && status == PayResult::Done ? PayResult::Done : PayResult::Short;
    if (m_result != PayResult::Done)
        m_resultCompanion = 0;
    if (m_result != PayResult::Done && m_rules.reportsRefusals)
        DebugDumpPrintf("Can't Pay CREDIT");
    m_runner.ChangeState(&CoinConsume::StateFuncIdle);
}

void CoinConsume::StateFuncConsume() {
    const ui::PayKindPrice price = GetPayKindPrice(m_kindToPay, m_countToPay, m_premiumToPay);
    CVorlixWindow* window = m_vorlixWindow.get();
    // These checks run once, before the first step. A cancelled PIN arrives with the stop flag set
    // and ends as Failed before anything is paid.
    if (m_runner.IsFirstFrameOfState()) {
        if (m_kindToPay == PayKinds::kNone || gamedata::GetCreditState().vorlixStoppedForPlay) {
            m_result = PayResult::Failed;
            m_runner.ChangeState(&CoinConsume::StateFuncIdle);
            return;
        }
        if (price.payClass == PayClass::Credit) {
            ConsumeCreditKind();
            return;
        }
        // An e-money kind needs a session and a window, and a kind of neither class cannot be
        // paid; both cases are refused.
        if (price.payClass != PayClass::Vorlix || !IsCheckedIn() || !window) {
            RefusePayment(price.payClass);
            return;
        }
    }
    ConsumeVorlixStep();
}

// The result is set at once, even where a notice still follows. The notice appears for an e-money
// kind with a window and an owner that reports refusals; its step is then run by ConsumeVorlixStep
// from the next update on.
void CoinConsume::RefusePayment(PayClass payClass) {
    m_result = PayResult::Failed;
    const bool withoutSession = payClass == PayClass::Vorlix && m_vorlixWindow;
    if (m_rules.reportsRefusals && payClass == PayClass::Vorlix) {
        DebugDumpPrintf("Can't Pay CREDIT");
    } else if (m_rules.reportsRefusals) {
        // A kind that no class pays for is a fault of the menu: its line goes to the file at once.
        DebugDumpPrintf("Can't Pay Vorlix&CREDIT");
        DebugDumpWrite();
    }
    if (m_rules.reportsRefusals && withoutSession)
        m_runner.ChangeStep(ConsumeStep::Notice);
    else
        m_runner.ChangeState(&CoinConsume::StateFuncIdle);
}

void CoinConsume::ConsumeVorlixStep() {
    const ui::PayKindPrice price = GetPayKindPrice(m_kindToPay, m_countToPay, m_premiumToPay);
    CVorlixWindow* window = m_vorlixWindow.get();
    // Read anew on each frame, so the result message shows the balance as it stands then and not
    // the one from the opening.
    const int balance = GetBalance();
    const bool first = m_runner.IsFirstFrameOfStep();
    const std::uint32_t ms = m_runner.GetMsInStep();
    switch (m_runner.GetStep<ConsumeStep>()) {
        case ConsumeStep::Opening:
            if (first) {
                // The menu's time stands still from here until the Done step releases it.
                HoldMenuCountdown(true);
                window->Open(M::kChecking, static_cast<int>(price.price), balance);
                kOpenSound.Play();
            } else if (window->IsShown()) {
                m_runner.ChangeStep(ConsumeStep::Consuming);
            }
            break;
        case ConsumeStep::Consuming:
            if (first) {
                MarkConsume(ConsumeMark::Sending);
                // The return value is not used: the outcome comes from GetConsumeStatus, polled
                // from the next frame on for as long as it is Busy.
                ConsumePayment(m_kindToPay, m_countToPay, m_premiumToPay);
                MarkConsume(ConsumeMark::Sent);
                PlayWaitLoop(true);
            } else if (const PayResult status = GetConsumeStatus(m_kindToPay); status != PayResult::Busy) {
                m_result = status;
                MarkResult(m_rules, ConsumeMark::Answered);
                PlayWaitLoop(false);
                m_runner.ChangeStep(ConsumeStep::Result);
            }
            break;
        case ConsumeStep::Result:
            if (first) {
                MarkResult(m_rules, ConsumeMark::Shown);
                switch (m_result) {
                    case PayResult::Done:
                        ShowVorlix(M::kUsed, static_cast<int>(price.price), balance);
                        kPaidSound.Play();
                        // Counted on the first frame of a Done result, so a payment counts once
                        // however long its message stays.
                        ui::CountPaidPlay(m_kindToPay);
                        break;
                    case PayResult::Short: ShowVorlix(M::kBalanceTooLow, 0, balance); break;
                    case PayResult::Maintenance: ShowVorlix(M::kCheckFailedMaintenance); break;
                    default: ShowVorlix(M::kCheckFailed); break;
                }
                if (m_result != PayResult::Done)
                    kFailSound.Play();
            } else if (IsMessageOver(ms, kConsumeResultMs, kConsumeSkipMs, m_result != PayResult::Short)) {
                MarkResult(m_rules, ConsumeMark::Over);
                // The status can go now, since m_result has held the outcome since the Consuming
                // step.
                ui::ClearConsumeStatus();
                m_runner.ChangeStep(ConsumeStep::Excess);
            }
            break;
        case ConsumeStep::Excess:
            // With an excess reported, the first frame shows the notice and the step ends after
            // 5000 ms. Without one, the same first frame moves straight on to closing.
            if (first && ulm_orbcoin_query_consume_excess()) {
                ShowVorlix(M::kOverNotchNoMore, 0, ulm_orbcoin_query_last_notch());
                kFailSound.Play();
            } else if (first || ms > kExcessMs) {
                m_runner.ChangeStep(ConsumeStep::Closing);
            }
            break;
        case ConsumeStep::Closing:
            if (first) {
                window->Close();
                (m_result == PayResult::Done ? kCloseSound : kCancelCloseSound).Play();
            } else if (window->IsIdle()) {
                m_runner.ChangeStep(ConsumeStep::Done);
            }
            break;
        case ConsumeStep::Done: {
            // A balance that is too low leaves the session open, so the player may try again.
            // Other failures, or an excess, check the card out and stop further payments for this
            // play.
            const bool failed = m_result != PayResult::Done && m_result != PayResult::Short;
            if (failed || (IsCheckedIn() && ulm_orbcoin_query_consume_excess())) {
                OrbcoinCheckoutIfCheckedIn();
                gamedata::GetCreditState().vorlixStoppedForPlay = true;
            }
            // Releases the hold taken in the Opening step.
            HoldMenuCountdown(false);
            m_runner.ChangeState(&CoinConsume::StateFuncIdle);
            break;
        }
        // Without a session nothing is paid; the notice goes as a PIN result does, leaving the session as it was.
        case ConsumeStep::Notice:
            if (first)
                window->Open(M::kCancelled, -1, -1);
            else if (IsMessageOver(ms, m_rules.resultMs, m_rules.resultSkipMs))
                m_runner.ChangeStep(ConsumeStep::NoticeClosing);
            break;
        case ConsumeStep::NoticeClosing:
            if (first)
                window->Close();
            else if (window->IsIdle())
                m_runner.ChangeState(&CoinConsume::StateFuncIdle);
            break;
    }
}
