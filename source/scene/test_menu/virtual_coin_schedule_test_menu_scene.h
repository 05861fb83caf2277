#pragma once

#include <array>
#include <cstdint>

#include "qz2d/layers/primitives.h"
#include "scene/test_menu/virtual_coin_settings_page.h"

/// "SCHEDULE": which price pattern holds on each weekday and on holidays, with the pattern of today or of the chosen
/// day.
class CVirtualCoinSettingScheduleTestMenuScene final
    : public test_menu::VirtualCoinSettingsPage<CVirtualCoinSettingScheduleTestMenuScene> {
public:
    static constexpr int kRowCount = 30;

    CVirtualCoinSettingScheduleTestMenuScene();

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    VirtualCoinSettings FactoryValues() const override;
    bool SaveValues(const VirtualCoinSettings& values) override;
    void UpdateItemFlags() override;
    void DrawValue(int row, int y) override;
    int LabelX(int row) const override;
    bool IsRemoved(int row) const override;
    const char* const* HelpOf(const Item& item) const override;
    void OnCursorMoved() override;

    void StateFuncEditDay();

    /// The pattern shown: that of the chosen day while the calendar is edited, else today's.
    int ShownPattern() const;
    void DrawCalendar(int x, int y);
    void DrawPatternValue(int row, int y) const;

    std::array<Item, kRowCount> m_itemTable;
    int m_column = 0;
    int m_lastCursor = 0;
    std::uint32_t m_now = 0;
    QZ2D::CLinePrim m_lines;
    QZ2D::CBoxPrim m_boxes;
    QZ2D::CBoxFillPrim m_highlight;
};
