#pragma once

#include <cstdint>

#include "gamedata/settings/virtual_coin_settings.h"
#include "scene/test_menu/settings_page.h"

namespace test_menu {

/// The cabinet's e-money settings as they are stored now.
VirtualCoinSettings ReadCabinetVirtualCoin();
/// Makes them the cabinet's and saves them with its coin settings, as of `now` (seconds since 1970).
bool StoreCabinetVirtualCoin(const VirtualCoinSettings& values, std::uint32_t now);

/// A settings page of the e-money: it edits the cabinet's block, whose stored values it starts from.
template <class Page>
class VirtualCoinSettingsPage : public CSettingsTestMenuScene<Page, VirtualCoinSettings> {
protected:
    VirtualCoinSettings ReadValues() const override { return ReadCabinetVirtualCoin(); }
};

}  // namespace test_menu
