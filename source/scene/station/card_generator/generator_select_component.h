#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/text/font_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/station/card_generator/generator_panel.h"
#include "ui/component/menu_component.h"
#include "ui/pay/pay_kinds.h"

class CItemUnlockWindow;
class CResultGeneratorGet;
class CmnSysOverlay;
class CoinConsume;
class GeneratorTypeInfo;

/// The printed-card generator counter of the room: the player turns through the card generators, picks how many
/// cards to print, answers a question, pays with credit or e-money through the shared payment flow, and sees the
/// cards that were drawn and queued on the printer. While purchases are left the list opens again. Its host sets
/// the inputs of each frame, opens it and waits until it is closed again.
class CGeneratorSelectComponent final : public CLayeredComponent {
public:
    static constexpr int kMaxGenerators = 32;
    static constexpr int kPanelCount = 7;
    static constexpr int kPurchasesPerVisit = 2;

    /// The inputs of one frame; Update clears them.
    struct Inputs {
        int countDelta = 0;
        int scrollDelta = 0;
        bool decide = false;
        bool back = false;
        bool timeUp = false;
    };

    CGeneratorSelectComponent();
    ~CGeneratorSelectComponent() override;

    /// With the shared payment flow; false, with nothing offered, when no card can be printed, no generator is
    /// listed or the layout is missing.
    bool Create(CoinConsume* payFlow, QZ2D::Priority priority);
    /// Makes the font set that the next Create takes, so that the frame that creates the component does not give its
    /// tables their memory. A set that that Create does not take is let go of there.
    static void PrepareFontSet();
    /// The set made ahead that the next Create would take; null when none waits.
    static const FontSet* GetPreparedFontSet();
    /// The set made ahead, or a new one when none waits.
    static std::unique_ptr<FontSet> TakeFontSet();
    void Release() override;
    void Update() override;
    void Draw() override;

    void Open() { m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncOpen); }
    bool IsClosed() const { return m_runner.Is(&CGeneratorSelectComponent::StateFuncClosed); }
    void SetInputs(const Inputs& inputs) { m_inputs = inputs; }
    /// The host greys the generator out below 1.
    int GetPurchasesLeft() const { return m_purchasesLeft; }
    int GetGeneratorCount() const { return m_generatorCount; }
    int GetSelected() const { return m_selected; }
    int GetCount() const { return m_count; }
    int GetMaxCount() const { return m_maxCount; }
    const std::vector<int>& GetDrawnThisVisit() const { return m_drawnThisVisit; }

    // The purchase (generator_purchase.cpp).
    void StateFuncVorlixReauth();
    void StateFuncConsume();
    void StateFuncPrintResult();

private:
    enum class PrintStep { Draw = 0, AppealCards = 1, Crews = 2, Finish = 4 };

    void StateFuncClosed();
    void StateFuncOpen();
    void StateFuncSelect();
    void StateFuncRefused();
    void StateFuncConfirmOpen();
    void StateFuncConfirmChoose();
    void StateFuncConfirmDecided();
    void StateFuncClose();

    bool Load();
    void CreateTexts();
    const GeneratorTypeInfo* GetEntry(int index) const;
    const GeneratorTypeInfo* GetSelectedEntry() const { return GetEntry(m_selected); }
    bool IsPremium(int count) const;
    bool CanPaySelected() const;
    bool IsSelectedCountChargeable() const;
    void SelectGenerator(int index);
    void UpdatePaymentDisplay();
    void UpdateStatus();
    void UpdateExplanation();
    void BindPanels(float position, bool placed);
    void AnimateScroll();
    void UpdateScrollBar();
    void ApplyScrollInput();
    /// The steps that end every frame of the list; `scrolled` when the frame has taken its knob turn already.
    void EndListFrame(bool scrolled);
    /// The most cards of `entry` that one purchase may take now: printable and, for a ticket, held; below 1 none.
    int GetCountLimit(const GeneratorTypeInfo& entry) const;
    void ChangeCount();
    bool HoldsTicket(const GeneratorTypeInfo& entry) const;
    void HoldTimer(bool hold);

    // The purchase.
    std::vector<int> DrawCards();
    void ShowDrawResult(const std::vector<int>& cards);
    bool WaitDrawResult(bool timeOut);
    void OpenAppealCards();
    void UnlockCrews();
    void FinishPurchase();

    StateFuncRunner<CGeneratorSelectComponent> m_runner;
    CoinConsume* m_payFlow = nullptr;
    Inputs m_inputs;
    PayKind m_payItem = PayKinds::kPrintCredit;
    int m_buyCount = 0;
    PayKind m_buyPayItem = PayKinds::kNone;
    int m_buyGeneratorId = 0;
    bool m_paidWithVorlix = false;
    int m_purchasesLeft = kPurchasesPerVisit;
    int m_shownCount = -1;
    int m_shownPrice = 0;
    std::unique_ptr<CResultGeneratorGet> m_resultPopUp;
    int m_popUpWait = 0;
    std::unique_ptr<CItemUnlockWindow> m_unlockWindow;
    std::vector<int> m_pendingAppealCards;
    std::size_t m_unlockCounter = 0;
    std::vector<int> m_drawnThisVisit;
    /// The cards of the purchase being shown, from which its marks, crews and counts are taken.
    std::vector<int> m_lastDrawn;
    std::vector<int> m_lastPowerChanges;
    int m_shortBalanceCount = 0;
    std::vector<const GeneratorTypeInfo*> m_generators;
    std::array<station::GeneratorPanel, kPanelCount> m_panels;
    int m_lastCount = 1;
    int m_count = 1;
    int m_selected = 0;
    float m_shownPos = 0;
    int m_generatorCount = 0;
    int m_maxCount = 0;
    int m_refuseWait = 0;
    enum class Answer { None = 0, Yes = 1, No = 2, TimedOut = 3 } m_answer = Answer::None;
    bool m_cannotPay = false;
    enum Text { FrameTitle, OwnedText, StatusText, CreditPriceText, PowerText, ConfirmTitle, ConfirmPrice };
    std::unique_ptr<FontSet> m_fontSet;
    std::array<CULKazariFontMcOff, 7> m_texts;
};
