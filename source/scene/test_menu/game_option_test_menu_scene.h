/*
 * Declares the set of values that the game options page edits as one unit, and the page that
 * reads, changes, draws and saves it. A default-constructed set doubles as the factory settings.
 */
#pragma once

#include <array>

#include "gamedata/settings/cabinet_blocks.h"
#include "scene/test_menu/settings_page.h"

namespace test_menu {

struct GameOptionValues {
    gamedata::OperationMode mode = gamedata::OperationMode::Normal;
    gamedata::ShopCloseSettings shopClose;
    gamedata::ContinueSettings continuation;

    // Compares field by field, so a field added to the struct must be added here too, or a change
    // to it alone would still compare as equal.
    bool operator==(const GameOptionValues& other) const {
        return mode == other.mode && shopClose.enabled == other.shopClose.enabled &&
               shopClose.minute == other.shopClose.minute && continuation.limit == other.continuation.limit;
    }
};

}  // namespace test_menu

/// "GAME OPTIONS": the shop's closing time and whether a card may go on to another play.
class CGameOptionTestMenuScene final
    : public CSettingsTestMenuScene<CGameOptionTestMenuScene, test_menu::GameOptionValues> {
public:
    CGameOptionTestMenuScene();

private:
    bool OnAttach(const framework::SceneValue& param) override;

    test_menu::GameOptionValues ReadValues() const override;
    test_menu::GameOptionValues FactoryValues() const override;
    bool SaveValues(const test_menu::GameOptionValues& values) override;
    void UpdateItemFlags() override;
    void DrawValue(int row, int y) override;

    void StateFuncShopClose();
    void StateFuncCloseTime();
    void StateFuncContinuation();

    // The first three entries are addressed by fixed row numbers in the source file.
    std::array<Item, 7> m_itemTable;
};
