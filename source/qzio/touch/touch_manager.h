#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "qzio/touch/touch.h"

namespace display {
class Window;
struct Message;
}  // namespace display

namespace qzio::native::Windows::TouchPanel {

using TouchList = std::vector<std::shared_ptr<Touch>>;

/// Every current touch. The manager stays locked until this goes: do not call it meanwhile.
class LockedTouches {
public:
    LockedTouches(std::mutex& mutex, const TouchList& touches) : m_lock(mutex), m_touches(touches) {}

    TouchList::const_iterator begin() const { return m_touches.begin(); }
    TouchList::const_iterator end() const { return m_touches.end(); }
    std::size_t size() const { return m_touches.size(); }
    bool empty() const { return m_touches.empty(); }

private:
    std::scoped_lock<std::mutex> m_lock;
    const TouchList& m_touches;
};

/// Turns the touch messages of registered windows, and their left-mouse messages where allowed, into touches.
class CWindowsTouchManager {
public:
    struct Size {
        int width;
        int height;
    };

    CWindowsTouchManager();

    Size GetScreenSize() const { return {kTouchScreenWidth, kTouchScreenHeight}; }

    /// `rotation` is in degrees. The mouse stops counting at the window's first real touch.
    void RegisterWindow(const display::Window& window, int rotation, bool mouseAllowed);
    void HandleWindowMessage(const display::Window& window, const display::Message& message);
    /// Once per frame.
    void Update();

    // These see only the touches that came down in this frame.
    std::shared_ptr<Touch> FindTouchInRect(int x, int y, int width, int height) const;
    std::shared_ptr<Touch> FindTouchInCircle(int x, int y, int radius) const;
    TouchList CollectTouchesInRect(int x, int y, int width, int height) const;
    TouchList CollectTouchesInCircle(int x, int y, int radius) const;

    /// New, held and just released touches; any thread.
    LockedTouches LockTouches() const { return {m_mutex, m_current}; }

private:
    enum class Phase { Down, Move, Up };

    /// Position and size are fractions of the touch screen.
    struct TouchEvent {
        int rawId;
        Phase phase;
        float x, y, width, height;
    };

    struct WindowEntry {
        int rotation;
        bool mouseAllowed;
    };

    static std::optional<Phase> FindPhase(const display::Message& message, bool mouseAllowed);
    static std::optional<TouchEvent> MakeTouchEvent(const display::Window& window, int rotation,
                                                    const display::Message& message, Phase phase);
    bool IsHeldBack(const TouchEvent& event) const;
    void Apply(const TouchEvent& event);

    std::map<const display::Window*, WindowEntry> m_windows;
    std::map<int, std::shared_ptr<TouchInfo>> m_active;
    std::uint32_t m_nextId = 0;
    std::vector<TouchEvent> m_taken;
    /// Events that wait for the next update.
    std::vector<TouchEvent> m_held;
    TouchList m_triggered;

    mutable std::mutex m_mutex;
    std::vector<TouchEvent> m_pending;
    TouchList m_current;
};

}  // namespace qzio::native::Windows::TouchPanel
