#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene/test_menu/test_menu_base.h"

namespace test_menu {

/// A choice of one lamp: its text and what it sends.
struct LampOption {
    const char* text;
    std::function<void()> apply;
};

/// A lamp or LED group and its choices, of which the first is always off.
struct LampItem {
    std::string name;
    std::vector<LampOption> options;
};

/// The lamps of the cabinet that runs: the WLK's LED channels and reader LED, or the QXR's zones and pop lamps, and
/// both cabinets' button lamps.
std::vector<LampItem> BuildLampItems(bool wlk);

/// Which option each lamp shows: all at once (cursor 0), one after another (cursor 1) or one chosen option.
class LampCursor {
public:
    static constexpr std::uint32_t kAutoStepFrames = 120;

    explicit LampCursor(const std::vector<LampItem>& items);

    /// All positions: ALL, AUTO and every option but the offs.
    int GetPositionCount() const { return m_optionPositions + 2; }
    /// The steps of AUTO: every option alone, then all.
    int GetAutoStepCount() const { return m_optionPositions + 1; }
    int GetCursor() const { return m_cursor; }
    /// The item whose option the cursor is on, or -1.
    int GetCursorItem() const;

    void Move(int direction);
    /// Gives each item's option for a number of frames since the cursor last moved.
    void Choose(std::uint32_t frames, std::vector<int>& chosen) const;

private:
    void LightAlone(int position, std::vector<int>& chosen) const;

    std::vector<int> m_firstPositions;
    int m_optionPositions = 0;
    int m_cursor = 0;
};

}  // namespace test_menu

/// "LAMP CHECK": lights every lamp and LED group, one after another or one chosen.
class CIOLampCheckTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    std::vector<test_menu::LampItem> m_items;
    std::optional<test_menu::LampCursor> m_cursor;
    std::vector<int> m_chosen;
    std::uint32_t m_framesSinceMove = 0;
};
