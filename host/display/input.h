#pragma once

#include <cstdint>
#include <functional>

namespace display {

/// A change of the keyboard or of a joystick, stamped within a millisecond of when it happened.
struct InputEvent {
    enum class Kind : std::uint8_t { Key, JoystickButton, JoystickAxis };

    Kind kind = Kind::Key;
    /// The virtual-key code (keys.h), or the number of the button or axis, from 0.
    int code = 0;
    /// 1 for down and 0 for up, never repeated; for an axis its position, -32768 to 32767.
    int value = 0;
    /// On the host clock.
    std::int64_t nanoseconds = 0;
};

using InputListener = std::function<void(const InputEvent&)>;

/// Sets who hears the desktop's keys and joysticks as they happen; empty for nobody. The listener
/// runs on the display's input thread and must be brief. When this returns, the previous one is no
/// longer running. A headless display has no such events.
void SetInputListener(InputListener listener);

}  // namespace display
