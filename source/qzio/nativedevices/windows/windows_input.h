#pragma once

#include <memory>

#include "qzio/event_callback.h"
#include "qzio/hal_fwd.h"

namespace display {
struct Message;
}

namespace qzio::hal {

/// Keys and mouse, as the window procedures see them.
class IWindowsInput : public Interface {
public:
    /// Virtual-key code, and whether the key went down.
    using KeyCallback = EventCallback<IWindowsInput, int, bool>;
    /// Position, and the held buttons and modifier keys.
    using MouseCallback = EventCallback<IWindowsInput, int, int, unsigned>;

    virtual void HandleWindowMessage(const display::Message& message) = 0;
    virtual KeyCallback& GetKeyCallback() = 0;
    virtual MouseCallback& GetMouseCallback() = 0;
};

}  // namespace qzio::hal

namespace qzio::native::Windows {

std::unique_ptr<hal::IWindowsInput> CreateWindowsInput();

// Keyboard and mouse dressed up as board devices, for the developers' input page. The game itself reads the boards.
std::shared_ptr<hal::IQuillmarrowInput> CreateKeyboardQuillmarrowInput(hal::IWindowsInput& source);
std::shared_ptr<hal::IArcadeCommon> CreateKeyboardQuillmarrowArcadeCommon(hal::IWindowsInput& source);
std::shared_ptr<hal::INumPad> CreateKeyboardQuillmarrowNumPad(hal::IWindowsInput& source);

}  // namespace qzio::native::Windows
