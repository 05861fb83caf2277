#pragma once

#include <array>

#include "platform/state_machine.h"
#include "qz2d/binders/ul_composition.h"
#include "qz2d/binders/ul_number_texture.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"

/// One generator group of the gacha selection, or its exit panel (group -1): the cards it offers and the player
/// owns, the price of a draw, the player's energy and what a number of draws would leave.
class CStationGachaSelectPanel final : public CLayeredComponent {
public:
    static constexpr int kExitGroup = -1;

    CStationGachaSelectPanel() { m_runner.Start(this, &CStationGachaSelectPanel::StateEmpty); }

    bool Create(int group);
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override;

    /// Shows both layers only inside the rectangle of the screen.
    void SetClipRect(const QZ2D::Rect& rect);
    /// The remaining energy that `count` draws leave, at once or rolling.
    void SetDrawCount(int count, bool immediate);

    void Enter() { m_runner.ChangeState(&CStationGachaSelectPanel::StateIn); }
    void Leave() { m_runner.ChangeState(&CStationGachaSelectPanel::StateOut); }
    bool IsDone() const { return m_done; }
    int GetGroup() const { return m_group; }
    int GetPrice() const { return m_price; }

    void StateEmpty() {}
    void StateIn();
    void StateOut();

private:
    enum Number { Total, Owned, Price, Energy, Remaining, kNumberCount };

    QZ2D::CLayerBase* GetGroupLayer() const { return GetLayer(1); }
    int GetRemaining(int count) const;

    StateFuncRunner<CStationGachaSelectPanel> m_runner;
    std::array<CULNumberTexture, kNumberCount> m_numbers;
    CULComposition m_composition;
    CULKazariFont m_spText;
    int m_group = kExitGroup;
    int m_price = 0;
    int m_drawCount = 1;
    bool m_hasNumbers = false;
    bool m_done = false;
};

namespace station {

/// The player's station energy, which the draws cost.
int GetStationEnergy();
/// The most draws of a price that the energy pays for, up to `most`; `most` for a price of 0.
int GetAffordableDraws(int most, int price);

}  // namespace station
