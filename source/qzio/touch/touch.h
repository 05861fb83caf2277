#pragma once

#include <cstdint>

namespace qzio::native::Windows::TouchPanel {

/// The space that touches are reported in, whatever the window's size and rotation.
inline constexpr int kTouchScreenWidth = 1920;
inline constexpr int kTouchScreenHeight = 1080;

/// One finger, from the frame in which it comes down to the one frame in which it shows as released.
class TouchInfo {
public:
    explicit TouchInfo(std::uint32_t id) : m_id(id) {}

    /// A serial number over all windows.
    std::uint32_t GetId() const { return m_id; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    /// Since the previous frame; in its first frame a touch has come from (0, 0).
    int GetDeltaX() const { return m_x - m_previousX; }
    int GetDeltaY() const { return m_y - m_previousY; }
    int GetStartX() const { return m_startX; }
    int GetStartY() const { return m_startY; }
    bool IsTriggered() const { return m_pressed && m_frameCount == 0; }
    bool IsPressed() const { return m_pressed; }
    bool IsReleased() const { return !m_pressed; }
    /// 0 in the first frame.
    std::uint32_t GetFrameCount() const { return m_frameCount; }
    /// The size of the contact; 0 where the panel reports none.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    bool IsInRect(int x, int y, int width, int height) const {
        return m_x >= x && m_x < x + width && m_y >= y && m_y < y + height;
    }

    bool IsInCircle(int x, int y, int radius) const {
        const std::int64_t dx = m_x - x;
        const std::int64_t dy = m_y - y;
        return dx * dx + dy * dy <= std::int64_t{radius} * radius;
    }

private:
    friend class CWindowsTouchManager;

    std::uint32_t m_id;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_pressed = false;
    std::uint32_t m_frameCount = 0;
    int m_previousX = 0;
    int m_previousY = 0;
    int m_startX = 0;
    int m_startY = 0;
};

/// A touch as its readers see it.
using Touch = const TouchInfo;

}  // namespace qzio::native::Windows::TouchPanel
