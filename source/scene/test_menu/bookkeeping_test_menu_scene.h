#pragma once

#include <cstdint>

#include "gamedata/settings/bookkeeping.h"
#include "platform/state_machine.h"
#include "scene/test_menu/test_menu_base.h"

/// "BOOKKEEPING": five pages of coin and play statistics, and a hidden menu that switches the counting on or off
/// and clears it.
class CBookkeepingTestMenuScene final : public CBaseTestMenuScene {
private:
    enum class View { Data, Submenu, Clear };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncDataView();
    void StateFuncSubmenu();
    void StateFuncClearAllData();

    void ShowPage(int page);
    void OpenSubmenu();
    void ClearData();
    void DrawLastDays() const;
    void DrawLastWeeks() const;
    void DrawSlots(bool hours) const;
    void DrawSummary() const;
    void DrawSubmenu() const;

    StateFuncRunner<CBookkeepingTestMenuScene> m_runner;
    BookkeepingBlock m_copy;
    bool m_enabled = false;
    View m_view = View::Data;
    int m_page = 0;
    int m_cursor = 0;
    const char* m_message = nullptr;
    const QZ2D::ColorF* m_messageColor = &test_menu::TestMenuColor::kNormal;
};
