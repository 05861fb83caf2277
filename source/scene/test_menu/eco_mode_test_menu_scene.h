#pragma once

#include <array>

#include "gamedata/settings/cabinet_blocks.h"
#include "qz2d/layers/primitives.h"
#include "scene/test_menu/settings_page.h"

/// "ECOMODE OPTIONS": two day patterns of two time ranges each, and which pattern each weekday follows.
class CEcoModeTestMenuScene final : public CSettingsTestMenuScene<CEcoModeTestMenuScene, gamedata::EcoSettings> {
public:
    CEcoModeTestMenuScene();

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnDraw() override;

    gamedata::EcoSettings ReadValues() const override;
    gamedata::EcoSettings FactoryValues() const override;
    bool SaveValues(const gamedata::EcoSettings& values) override;
    void DrawValue(int row, int y) override;
    int RowY(int row, int line) const override;
    const char* const* HelpOf(const Item& item) const override;
    void DrawLabel(int row, const char* name, int y, const QZ2D::ColorF& color) override;

    void StateFuncPattern();
    void StateFuncSchedule();

    /// Leaves an editor for the menu; false while the editor goes on.
    bool MoveField(int& field, int last);
    /// The menu step opens the editor on START or SERVICE; in the editor A, B and TEST move the field, and the
    /// direction of the value's change is given: 1 on D or SERVICE, -1 on C, else 0.
    int EditDirection(int lastField);
    void DrawPattern(int pattern, int y) const;
    void DrawSchedule(int y);

    std::array<Item, 6> m_itemTable;
    QZ2D::CBoxPrim m_grid;
    int m_field = 0;
};
