#pragma once

#include <array>

#include "gamedata/settings/coin_settings.h"
#include "scene/test_menu/settings_page.h"

/// "COIN OPTIONS": free play, the coins of a credit, and the credits of every start and paid option.
class CCoinTestMenuScene final : public CSettingsTestMenuScene<CCoinTestMenuScene, CoinSettings> {
public:
    CCoinTestMenuScene();

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDraw() override;

    CoinSettings ReadValues() const override;
    CoinSettings FactoryValues() const override;
    bool SaveValues(const CoinSettings& values) override;
    void UpdateItemFlags() override;
    void DrawValue(int row, int y) override;
    bool IsRemoved(int row) const override;

    void StateFuncFreePlay();
    void StateFuncFreeFirstPlay();
    void StateFuncCoinSlot();
    void StateFuncPrice();

    std::array<Item, 20> m_itemTable;
    bool m_printing = false;
};
