#pragma once

#include <array>

#include "gamedata/settings/cabinet_blocks.h"
#include "scene/test_menu/settings_page.h"

namespace test_menu {

struct ClockValues {
    bool isSet = false;
    std::int32_t offsetSeconds = 0;

    bool operator==(const ClockValues&) const = default;
};

}  // namespace test_menu

/// "CLOCK": sets the cabinet's time field by field, as an offset to the platform clock.
class CClockTestMenuScene final : public CSettingsTestMenuScene<CClockTestMenuScene, test_menu::ClockValues> {
public:
    CClockTestMenuScene();

private:
    enum class Field { None, Hour, Minute, Second };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDraw() override;

    test_menu::ClockValues ReadValues() const override;
    test_menu::ClockValues FactoryValues() const override;
    bool SaveValues(const test_menu::ClockValues& values) override;
    void DrawValue(int, int) override {}
    const char* const* HelpOf(const Item& item) const override;

    void StateFuncSetTime();
    void StepField(int direction);

    std::array<Item, 5> m_itemTable;
    Field m_field = Field::None;
};
