#pragma once

#include <array>

#include "gamedata/credit_state.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"
#include "ui/pay/pay_kinds.h"

namespace CoinConsumeComponents {

/// Lays up to four payment cards, one for each kind that a play mode offers, and a card that goes back over the
/// caller's panel, and lets a cursor pick one. The pay flow writes its inputs every frame and reads its states.
class CPaymentSelectComponent final : public CMenuComponentBase {
public:
    static constexpr int kNoCursor = -1;
    static constexpr int kBackCard = 4;

    CPaymentSelectComponent() { m_runner.Start(this, &CPaymentSelectComponent::StateFuncClosed); }

    /// From any thread: rasterises the price digits that Initialize lays out.
    static void PrepareGlyphs();
    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    /// Before Setup: what is offered, and for which mode.
    void SetOptions(const ui::PaymentKinds& kinds) { m_options = kinds; }
    const ui::PaymentKinds& GetOptions() const { return m_options; }
    void SetMode(gamedata::GameMode mode) { m_mode = mode; }
    void SetBackOnly(bool backOnly) { m_backOnly = backOnly; }
    /// Builds the cards on the panel, which must outlive the selection.
    void Setup(QZ2D::CLayerBase* panel);
    void Open();
    /// Lets go of the panel and of what is bound to it, before the panel's owner releases it.
    void DropPanel();
    void ResetBlink() { m_refusalFrames = 0; }

    bool CanDecide() const;
    PayKind GetChosenKind() const { return m_chosenKind; }
    int GetCursor() const { return m_cursor; }
    int GetCardCount() const { return m_cardCount; }

    void SetInputs(int direction, bool start, bool back, bool timeUp) {
        m_direction = direction;
        m_start = start;
        m_back = back;
        m_timeUp = timeUp;
    }

    bool IsClosed() const { return m_runner.Is(&CPaymentSelectComponent::StateFuncClosed); }
    bool IsSelecting() const { return m_runner.Is(&CPaymentSelectComponent::StateFuncSelecting); }
    bool IsRefusing() const { return m_runner.Is(&CPaymentSelectComponent::StateFuncRefusing); }

    void StateFuncClosed() {}
    void StateFuncOpening();
    void StateFuncSelecting();
    void StateFuncRefusing();
    void StateFuncDeciding();
    void StateFuncClosing();

private:
    QZ2D::CLayerBase* GetCursorLayer() const { return m_cursorLayers.GetLayer(0); }
    int GetOptionCount() const;
    PayKind GetCardKind(int card) const;
    void FillCard(int card);
    void MoveCursor(int direction);
    void FollowCursor(float factor);
    void PlayCursor(std::string_view label);
    void Decide(PayKind kind, std::string_view label);

    StateFuncRunner<CPaymentSelectComponent> m_runner;
    CLayerSet m_cursorLayers;
    QZ2D::CLayerBase* m_panel = nullptr;
    int m_cardCount = 0;
    int m_cursor = kNoCursor;
    std::array<CULKazariFontMcOff, ui::kPaymentSlots> m_descriptions;
    std::array<CULKazariFontMcOff, ui::kPaymentSlots> m_prices;
    gamedata::GameMode m_mode = gamedata::GameMode::None;
    ui::PaymentKinds m_options{};
    PayKind m_chosenKind = PayKinds::kNone;
    std::array<ui::PayKindPrice, ui::kPaymentSlots + 1> m_priceRecords{};
    int m_direction = 0;
    bool m_start = false;
    bool m_back = false;
    bool m_timeUp = false;
    int m_refusalFrames = 0;
    bool m_backOnly = false;
};

}  // namespace CoinConsumeComponents
