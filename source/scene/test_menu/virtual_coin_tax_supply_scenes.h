#pragma once

#include <array>
#include <cstdint>

#include "gamedata/settings/virtual_coin_settings.h"
#include "platform/state_machine.h"
#include "scene/test_menu/settings_page.h"

/// "TAX RATE SETTING": whether e-money prices carry the consumption tax. A change asks to be confirmed and asks the
/// operator to look at every price pattern again. Holding TEST shows and steps the hidden phase.
class CVirtualCoinTaxRateTestMenuScene final
    : public CSettingsTestMenuScene<CVirtualCoinTaxRateTestMenuScene, CTaxRateSettings> {
public:
    CVirtualCoinTaxRateTestMenuScene();

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    CTaxRateSettings ReadValues() const override;
    CTaxRateSettings FactoryValues() const override;
    bool SaveValues(const CTaxRateSettings& values) override;
    void DrawValue(int row, int y) override;
    const QZ2D::ColorF& LabelColor(int row) const override;
    const char* UnsavedQuestion() const override;
    const char* ConfirmQuestion() const override;

    void StateFuncTaxRate();
    void CountTestHold();

    std::array<Item, 10> m_itemTable;
    std::uint32_t m_testHeldFrames = 0;
};

/// "SUPPLY": the extra e-money that the service hands out, up to its limit.
class CVirtualCoinSupplyTestMenuScene final : public CBaseTestMenuScene {
private:
    enum class AskStep { Open, Wait, NoModification };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncSelect();
    void StateFuncSupply();
    void StateFuncAskSet();
    void ChangeValue();
    void UpdateHelp();

    StateFuncRunner<CVirtualCoinSupplyTestMenuScene> m_runner;
    int m_cursor = 0;
    int m_holdFrames = 0;
    int m_value = 0;
    int m_startValue = 0;
};

namespace test_menu {

/// The extra amount as the service takes it: within 0 and the service's limit, and within 16 bits.
int ClampSupplyAmount(int amount, int limit);

}  // namespace test_menu
