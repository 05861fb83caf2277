#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/display/display.h"

namespace display {

class Window;

enum class MessageType : std::uint16_t {
    Create = 0x001,  ///< Sent from within `Window::Create`.
    Close = 0x010,   ///< The user asks; the window stays until its owner releases it.
    KeyDown = 0x100,
    KeyUp = 0x101,
    MouseMove = 0x200,
    LeftButtonDown = 0x201,
    LeftButtonUp = 0x202,
    LeftButtonDoubleClick = 0x203,  ///< In place of the second `LeftButtonDown`.
    RightButtonDown = 0x204,
    RightButtonUp = 0x205,
    RightButtonDoubleClick = 0x206,
    Touch = 0x240,
};

/// Bits of `Message::keyState`.
inline constexpr unsigned kLeftButtonHeld = 0x1;
inline constexpr unsigned kRightButtonHeld = 0x2;
inline constexpr unsigned kShiftHeld = 0x4;
inline constexpr unsigned kControlHeld = 0x8;

enum class TouchPhase : std::uint8_t { Move = 1, Down = 2, Up = 4 };

struct Message {
    MessageType type = MessageType::Close;

    /// Key messages: the virtual-key code (keys.h), and whether the key was down already.
    int key = 0;
    bool repeat = false;

    /// Mouse and touch messages: pixels of the window's client size, however it is scaled.
    int x = 0;
    int y = 0;
    unsigned keyState = 0;

    /// Touch messages: one contact each. The size is 0 where the panel reports none.
    int touchId = 0;
    TouchPhase phase = TouchPhase::Move;
    int contactWidth = 0;
    int contactHeight = 0;
};

using WindowProcedure = std::function<void(Window&, const Message&)>;

struct WindowDesc {
    Screen screen = Screen::Main;
    std::string title;
    /// The client size as the game sees it. On the desktop the windows are scaled to fit side by
    /// side, the main one on the left, and the user may resize them.
    int width = 0;
    int height = 0;
    bool foreground = false;
};

/// The window of one screen. Made, pumped and released on the main thread.
class Window {
public:
    /// Null when the desktop refuses it or the screen has a window already.
    static std::unique_ptr<Window> Create(const WindowDesc& desc, WindowProcedure procedure);

    Window(const WindowDesc& desc, WindowProcedure procedure);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Screen GetScreen() const { return m_desc.screen; }
    int Width() const { return m_desc.width; }
    int Height() const { return m_desc.height; }

    /// Calls the window procedure at once.
    void Send(const Message& message);

private:
    WindowDesc m_desc;
    WindowProcedure m_procedure;
};

/// Hands every waiting message to its window's procedure, in order. Once a frame.
void PumpMessages();

/// Queues a message as if the user had caused it; from any thread. It is dropped when the screen
/// has no window at the next pump.
void PostMessage(Screen screen, const Message& message);

/// Makes the next pump that finds a main window send it `Close`. Safe in a signal handler.
void RequestClose();

}  // namespace display
