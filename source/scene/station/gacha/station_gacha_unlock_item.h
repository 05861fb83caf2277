#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/font_set.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"

/// The row of drawn appeal cards after a gacha: its owner adds the cards, binds it to its layer and moves the focus;
/// it spreads the row, slides it with the focus, gathers it and shows the focused card large with its message.
class CStationGachaUnlockItem final : public CMenuComponentBase {
public:
    static constexpr int kMostCards = 31;
    static constexpr int kUnknownCard = 5001;

    CStationGachaUnlockItem();
    ~CStationGachaUnlockItem() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override;

    void AddCard(int cardId, bool isNew);
    /// On the owner's layer, which holds the large card, the mark and the message.
    void Bind(QZ2D::CLayerBase* hostLayer);
    void Show() { m_runner.ChangeState(&CStationGachaUnlockItem::StateShow); }
    void Gather() { m_runner.ChangeState(&CStationGachaUnlockItem::StateGather); }

    int GetCardCount() const { return static_cast<int>(m_cards.size()); }
    /// The unknown card without cards.
    int GetFocusedCard() const;
    bool IsFocusedCardNew() const;
    /// Brings the focused card to the front, the others behind it by their distance.
    void SetFocus(int index);
    int GetFocus() const { return focus; }

    void StateIdle() {}
    void StateShow();
    void StateSlide();
    void StateGather();
    void StateFocus();

private:
    struct UnlockCard {
        std::string text;
        QZ2D::LayerPtr layer;
        int cardId = kUnknownCard;
        int x = 0;
        bool isNew = false;
        float alpha = 1;
        float brightness = 1;
    };

    void SetupCard(int index, int centre);
    void ShowFocusedCard(bool large);
    void PlaceCard(UnlockCard& card, int xs, int ys);
    void ShadeCards(float otherAlpha, float otherBrightness);
    int GetCentre() const { return (GetCardCount() - 1) / 2; }
    int SlideOffset(const UnlockCard& card) const;

    StateFuncRunner<CStationGachaUnlockItem> m_runner;
    QZ2D::CLayerBase* m_hostLayer = nullptr;
    CULTexture m_cardTexture;
    CULTexture m_newMark;
    CULTexture m_messageArea;
    /// The card messages and their picture glyphs keep to a set of their own.
    std::unique_ptr<FontSet> m_fontSet;
    CULKazariFont m_message;
    std::vector<UnlockCard> m_cards;
    int focus = 0;
    float m_smoothFocus = 0;
};

namespace station {

/// The first loaded card package of the five generators; 0 when none is.
int FindLoadedCardPackage();
/// An appeal card's message, empty for a card that the catalogue lacks.
std::string GetAppealCardMessage(int cardId);

}  // namespace station
