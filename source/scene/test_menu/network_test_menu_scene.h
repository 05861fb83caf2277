#pragma once

#include <array>

#include "gamedata/settings/cabinet_blocks.h"
#include "scene/test_menu/settings_page.h"

/// "NETWORK OPTIONS": the shop's name, the cabinet group and the network check, saved to the "net" record.
class CNetworkTestMenuScene final : public CSettingsTestMenuScene<CNetworkTestMenuScene, NetworkSettings> {
public:
    CNetworkTestMenuScene();

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;

    NetworkSettings ReadValues() const override;
    NetworkSettings FactoryValues() const override;
    bool SaveValues(const NetworkSettings& values) override;
    void DrawValue(int row, int y) override;
    const char* const* HelpOf(const Item& item) const override;

    void StateFuncShopName();
    void StateFuncGroupId();
    void StateFuncNetworkCheck();

    std::array<Item, 9> m_itemTable;
};
