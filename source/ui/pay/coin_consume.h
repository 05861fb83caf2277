#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gamedata/credit_state.h"
#include "host/ulm/card_manager.h"
#include "platform/state_machine.h"
#include "qz2d/types.h"
#include "ui/pay/digit_entry.h"
#include "ui/pay/pay_kinds.h"
#include "ui/pay/vorlix_messages.h"
#include "ui/pin/pin_dialog.h"

namespace CoinConsumeComponents {
class CPaymentSelectComponent;
class CVorlixWindow;
}  // namespace CoinConsumeComponents

/// How a menu's payment asks for the PIN again and how long it shows each answer. The play's payment keeps these
/// defaults; a menu that keeps a countdown of its own passes its own.
struct PaymentRules {
    /// The question when the session has spent past a notch; it names what goes on.
    int questionMessage = CoinConsumeComponents::VorlixMessage::kOverNotchGame;
    /// A PIN result ends once it has been shown longer than this, or longer than the shorter time with START.
    std::uint32_t resultMs = 1500;
    std::uint32_t resultSkipMs = 500;
    /// Zero checks the PIN on the 41st frame of its wait; otherwise once this long has passed.
    std::uint32_t checkMs = 0;
    /// The question and the PIN entry only raise the countdown to their seconds, and in normal operation it stands
    /// still while the PIN is checked and the e-money is consumed. Otherwise each step sets it, and a typed PIN or a
    /// cancel ends it.
    bool keepsCountdown = false;
    /// A refused payment writes its line to the debug dump: "Can't Pay CREDIT" for credit that was not taken and for
    /// e-money without a session, which also shows the cancelled notice, "Can't Pay Vorlix&CREDIT" for a kind that
    /// neither pays. Nothing while the paid menus are closed for the play.
    bool reportsRefusals = false;
    /// Besides the breadcrumbs around the e-money's consume, the crash report's breadcrumbs mark the frames in which
    /// its answer comes, its result is first shown and its result ends.
    bool marksTheResult = false;
};

/// A menu that sells items over a countdown of its own: each PIN result stays 3,001 ms (1,001 ms with START) and
/// the PIN is checked after 667 ms.
constexpr PaymentRules MakeMenuPaymentRules(int questionMessage) {
    return {.questionMessage = questionMessage,
            .resultMs = 3000,
            .resultSkipMs = 1000,
            .checkMs = 667,
            .keepsCountdown = true,
            .reportsRefusals = true,
            .marksTheResult = true};
}

/// The one place where a play, a play mode or an item is paid for: it offers the kinds that fit a play mode,
/// checks the player into e-money, asks for the PIN again when the service wants it, consumes credit or e-money, and
/// shows each step in the e-money window. Its owner starts a run and waits until it is idle again. Main thread only.
class CoinConsume final : private ui::IPinDialogView {
public:
    CoinConsume();
    ~CoinConsume() override;
    CoinConsume(const CoinConsume&) = delete;
    CoinConsume& operator=(const CoinConsume&) = delete;

    /// From any thread: rasterises the glyphs that Init lays out, so that Init only gives them their chips.
    static void PrepareGlyphs();
    void Init(QZ2D::Priority priority);
    /// Safe to call twice.
    void Release();
    /// Once a frame: the state, the window, the payment select, then the PIN entry.
    void Update();
    /// After every update of the frame.
    void Draw();

    /// Lays the payment cards of the mode on the panel. A preset of 1 to 8 or 11 to 14 is taken as chosen at once,
    /// and the flow stays idle.
    void StartPaymentSelect(QZ2D::CLayerBase* panel, gamedata::GameMode mode, PayKind presetKind);
    /// With the card's 16 hexadecimal digits, never its printed number. Ends with Done, Maintenance or Failed.
    void StartCheckin(std::string_view cardId, UlmCardKind kind, std::string_view pin);
    /// Asks for the PIN again when the service wants it, then consumes. Ends with Done, Short, Maintenance or Failed.
    /// The print kinds take the number of pieces and the purchase flag.
    void StartPayment(PayKind kind, int count = 0, bool premium = false, const PaymentRules& rules = {});

    /// Before the panel of the payment select goes away.
    void DropPaymentPanel();

    bool IsIdle() const { return m_runner.Is(&CoinConsume::StateFuncIdle); }
    PayResult GetResult() const { return m_result; }
    void ClearResult() {
        m_result = PayResult::None;
        m_resultCompanion = 0;
    }
    /// What the last payment select chose; 0 for nothing.
    PayKind GetSelectedKind() const { return m_selectedKind; }
    /// On the frame after the payment select decided, whether a kind was chosen.
    bool IsDecided() const { return m_decided; }
    PayKind GetKindToPay() const { return m_kindToPay; }
    void ClearSelection() {
        m_selectedKind = PayKinds::kNone;
        m_resultCompanion = 0;
    }

    CoinConsumeComponents::CPaymentSelectComponent* GetPaymentSelect() const { return m_paymentSelect.get(); }
    CoinConsumeComponents::CVorlixWindow* GetVorlixWindow() const { return m_vorlixWindow.get(); }
    PinInput& GetPin() { return m_pin; }

    void StateFuncIdle() {}
    void StateFuncCheckin();
    void StateFuncPaymentSelect();
    void StateFuncReauth();
    void StateFuncConsume();

private:
    enum class ReauthStep;

    void BeginAttempt(std::uint32_t attempt) override;
    bool IsReady() const override { return true; }
    bool IsTimeUp() const override;

    void UpdateSelectGuides(bool decidable);
    void WipeCheckinPin();
    void AskForReauth(bool first);
    void TypeReauthPin();
    void CheckReauthPin(bool first);
    void ShowReauthResult(bool first, ReauthStep next);
    void FinishReauth();
    void ShowVorlix(int message, int a = 0, int b = 0);
    void ConsumeCreditKind();
    void ConsumeVorlixStep();
    void RefusePayment(PayClass payClass);
    void HoldMenuCountdown(bool hold) const;
    void SetStepCountdown(std::uint32_t seconds) const;

    StateFuncRunner<CoinConsume> m_runner;
    PinInput m_pin;
    ui::PinDialog m_pinDialog;
    std::unique_ptr<CoinConsumeComponents::CPaymentSelectComponent> m_paymentSelect;
    std::unique_ptr<CoinConsumeComponents::CVorlixWindow> m_vorlixWindow;
    PayKind m_selectedKind = PayKinds::kNone;
    PayKind m_proposedKind = PayKinds::kNone;
    PayKind m_kindToPay = PayKinds::kNone;
    PayKind m_presetKind = PayKinds::kNone;
    int m_countToPay = 0;
    bool m_premiumToPay = false;
    PaymentRules m_rules;
    int m_choice = 0;
    PayResult m_result = PayResult::None;
    std::uint32_t m_resultCompanion = 0;
    bool m_decided = false;
    std::string m_checkinCard;
    PinInput m_checkinPin;
    UlmCardKind m_checkinKind = UlmCardKind::Unknown;
};

/// Whether the countdown of the menus has run out.
