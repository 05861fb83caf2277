#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scene/test_menu/virtual_coin_settings_page.h"

/// One price pattern of the e-money settings, with the prices that it gives every mode. The attach parameter is the
/// pattern, 0 to 2.
class CVirtualCoinPriceTestMenuScene final : public test_menu::VirtualCoinSettingsPage<CVirtualCoinPriceTestMenuScene> {
public:
    static constexpr int kRowCount = 35;

    CVirtualCoinPriceTestMenuScene();

    /// The SERVICE REMAIN row: the premium starts left today, which a play at premium prices uses up.
    static std::string RemainText(int remain);
    /// SERVICE REMAIN stepped by a key: it wraps from 0 to today's limit and back.
    static int SteppedRemain(int remain, int direction, std::uint32_t limit);
    /// SERVICE REMAIN once `saved` is stored over `original`: the new limit of today's pattern, by the original's
    /// days, when the save changes it, else as it was.
    static int RemainAfterSave(int remain, const VirtualCoinSettings& saved, const VirtualCoinSettings& original,
                               std::uint32_t now);

private:
    enum class TimeStep { Choose, Editing };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnDraw() override;

    VirtualCoinSettings FactoryValues() const override;
    bool SaveValues(const VirtualCoinSettings& values) override;
    void UpdateItemFlags() override;
    void DrawValue(int row, int y) override;
    int LabelX(int row) const override;
    bool IsRemoved(int row) const override;
    const char* const* HelpOf(const Item& item) const override;

    /// START or SERVICE pressed this frame acts on the row, and nothing else happens; else BT-D or SERVICE, with
    /// their repeat, gives +1 and BT-C -1; else the cursor keys move the cursor and it gives 0.
    int RowKeyDirection();
    void StateFuncValue();
    void StateFuncRemain();
    void StateFuncServiceTime();
    void StateFuncCopy();

    VirtualCoinPattern& Edited() { return m_working.patterns[m_pattern]; }
    const VirtualCoinPattern& Edited() const { return m_working.patterns[m_pattern]; }
    bool IsPremiumOn() const { return Edited().premiumStart == 1; }
    void DrawTime(int x, int y);

    std::array<Item, kRowCount> m_itemTable;
    int m_pattern = 0;
    int m_copySource = 1;
    int m_timeField = 0;
    int m_serviceRemain = 0;
    bool m_printing = false;
};
