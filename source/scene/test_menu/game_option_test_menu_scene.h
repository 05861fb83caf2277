#pragma once

#include <array>

#include "gamedata/settings/cabinet_blocks.h"
#include "scene/test_menu/settings_page.h"

struct GameOptionValues {
    gamedata::OperationMode mode = gamedata::OperationMode::Normal;
    gamedata::ShopCloseSettings shopClose;
    gamedata::ContinueSettings continuation;

    bool operator==(const GameOptionValues& other) const {
        return mode == other.mode && shopClose.enabled == other.shopClose.enabled &&
               shopClose.minute == other.shopClose.minute && continuation.limit == other.continuation.limit;
    }
};

/// "GAME OPTIONS": the shop's closing time and whether a card may go on to another play.
class CGameOptionTestMenuScene final : public CSettingsTestMenuScene<CGameOptionTestMenuScene, GameOptionValues> {
public:
    CGameOptionTestMenuScene();

private:
    bool OnAttach(const framework::SceneValue& param) override;

    GameOptionValues ReadValues() const override;
    GameOptionValues FactoryValues() const override;
    bool SaveValues(const GameOptionValues& values) override;
    void UpdateItemFlags() override;
    void DrawValue(int row, int y) override;

    void StateFuncShopClose();
    void StateFuncCloseTime();
    void StateFuncContinuation();

    std::array<Item, 7> m_itemTable;
};
