#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>

#include "host/display/desktop/desktop_window.h"
#include "host/display/input.h"
#include "host/display/keys.h"

namespace display {

using DesktopWindows = std::array<std::unique_ptr<DesktopWindow>, kScreenCount>;

/// Turns SDL's events into window messages and stamped input events. On the event thread.
class EventTranslator {
public:
    explicit EventTranslator(const DesktopWindows& windows) : m_windows(windows) {}

    void Translate(const SDL_Event& event);

private:
    /// A request to quit, or the compositor gone.
    void OnQuit() const;
    DesktopWindow* FindWindow(std::uint32_t id) const;
    void OnKey(const SDL_KeyboardEvent& event);
    void OnMouseButton(const SDL_MouseButtonEvent& event);
    void PostMouse(std::uint32_t windowId, MessageType type, int x, int y) const;
    void PostTouch(const SDL_TouchFingerEvent& event, TouchPhase phase) const;
    void OnJoystickRemoved(SDL_JoystickID id);

    const DesktopWindows& m_windows;
    /// The code that each key went down with; 0 while it is up.
    std::array<std::uint8_t, SDL_NUM_SCANCODES> m_heldCodes{};
    /// Two keys can share a code, which is down while either is.
    std::array<int, vk::kCount> m_holders{};
    unsigned m_mouseButtons = 0;
};

}  // namespace display
