#pragma once

#include <array>
#include <cstdint>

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
    enum class Field { None, Hour, Minute, Second };

    CClockTestMenuScene();

    /// The offset after one step of a field up or down at a platform time: only that field of the cabinet time
    /// changes, wrapping within its range, and the offset stays within half a day either way.
    static std::int32_t StepOffset(std::int32_t offset, std::int64_t platformSeconds, Field field, int direction);

    /// What the repeating keys of a frame do while a field is chosen: the field chosen after them (BT-B or TEST the
    /// next, BT-A the one before, from the hour to none) and the step of that field (BT-D or SERVICE up, BT-C down).
    struct FieldKeys {
        Field field;
        int direction;
    };
    static FieldKeys ApplyFieldKeys(Field field, std::uint32_t keys);

private:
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
