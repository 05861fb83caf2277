#pragma once

#include <cstdint>
#include <vector>

#include "scene/test_menu/test_menu_base.h"

/// "I/O CHECK": the device check and calibration pages of the cabinet.
class CIOTestMenuScene final : public CBaseTestMenuScene {
private:
    struct Entry {
        std::uint32_t target;
        const char* label;
    };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void ShowTexts();
    void MoveCursor(int direction);

    std::vector<Entry> m_entries;
    int m_cursor = 0;
};
