/*
 * Reads and replaces the cabinet's e-money block within the shared cabinet settings, for the pages
 * that edit a copy of it.
 */
#include "scene/test_menu/virtual_coin_settings_page.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"

namespace test_menu {

VirtualCoinSettings ReadCabinetVirtualCoin() {
    return gamedata::GameData<CCabinetSettingGameData>().virtualCoin;
}

bool StoreCabinetVirtualCoin(const VirtualCoinSettings& values, std::uint32_t now) {
    auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    // The block in memory changes first, so it holds the new values even when the save returns
    // false.
    settings.virtualCoin = values;
    return SaveVirtualCoinSettings(settings.virtualCoin, settings.coin, now);
}

}  // namespace test_menu
