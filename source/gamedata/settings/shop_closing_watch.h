#pragma once

#include <cstdint>

namespace ShopClosingUtilitySpace {

enum class ShopClosingState : std::uint32_t { Far = 0, Within30Minutes = 1, Within10Minutes = 2, Closed = 3 };

/// Counts down to the shop's closing time. Once closed, it stays so until the next Reset.
class CShopClosingWatch {
public:
    /// Aims at the next moment at which the cabinet clock shows the closing time of the settings.
    void Reset();
    /// Once per frame.
    void Update();

    ShopClosingState GetState() const { return m_state; }
    bool IsEnabled() const { return m_enabled; }
    /// In cabinet time.
    std::uint32_t GetClosingTime() const { return m_closingTime; }
    /// Negative after closing.
    std::int32_t GetSecondsLeft() const;

    /// A mark for the watch's users; the watch itself does not read it.
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }

private:
    bool m_active = false;
    bool m_enabled = false;
    ShopClosingState m_state = ShopClosingState::Far;
    std::uint32_t m_closingTime = 0;
};

CShopClosingWatch& GetShopClosingWatch();
/// False in the last ten minutes and after closing.
bool IsGameStartAllowed();

}  // namespace ShopClosingUtilitySpace
