/*
 * Sorts each SDL event into one or both of two outputs: messages posted to a screen, and
 * time-stamped input events given to a single listener. Keys go to both, mouse and touch only to
 * the screens, joysticks only to the listener. Key and mouse button state is kept between events,
 * because mouse messages also carry the held buttons, Shift and Control. Window events are passed
 * on to the window they name.
 */
#include "host/display/desktop/event_translator.h"

#include <mutex>
#include <utility>

#include "host/display/desktop/key_codes.h"
#include "host/display/desktop/lost_display.h"
#include "host/zel/time.h"

namespace display {
namespace {

struct MouseButton {
    std::uint8_t number;
    unsigned heldBit;
    MessageType down;
    MessageType up;
    MessageType doubleClick;
};

constexpr MouseButton kMouseButtons[] = {
    {SDL_BUTTON_LEFT, kLeftButtonHeld, MessageType::LeftButtonDown, MessageType::LeftButtonUp,
     MessageType::LeftButtonDoubleClick},
    {SDL_BUTTON_RIGHT, kRightButtonHeld, MessageType::RightButtonDown, MessageType::RightButtonUp,
     MessageType::RightButtonDoubleClick},
};

// Held while the listener runs, so once SetInputListener returns, the old listener is no longer
// being called. A listener must not call SetInputListener itself, as the mutex is not recursive.
std::mutex g_listenerMutex;
InputListener g_listener;

void Announce(InputEvent::Kind kind, int code, int value) {
    const InputEvent event = {kind, code, value, zel::Now().count()};
    const std::scoped_lock lock(g_listenerMutex);
    if (g_listener)
        g_listener(event);
}

}  // namespace

void SetInputListener(InputListener listener) {
    const std::scoped_lock lock(g_listenerMutex);
    g_listener = std::move(listener);
}

void EventTranslator::Translate(const SDL_Event& event) {
    using Kind = InputEvent::Kind;
    switch (event.type) {
        case SDL_QUIT: OnQuit(); break;
        case SDL_WINDOWEVENT:
            // An event can still be queued for a window that has since been closed; no window is
            // found then and the event is dropped.
            if (DesktopWindow* window = FindWindow(event.window.windowID))
                window->HandleEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(event.key); break;
        case SDL_MOUSEMOTION:
            PostMouse(event.motion.windowID, MessageType::MouseMove, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnMouseButton(event.button); break;
        case SDL_FINGERDOWN: PostTouch(event.tfinger, TouchPhase::Down); break;
        case SDL_FINGERMOTION: PostTouch(event.tfinger, TouchPhase::Move); break;
        case SDL_FINGERUP: PostTouch(event.tfinger, TouchPhase::Up); break;
        // SDL sends button and axis events only for joysticks that are open. The handle is not
        // kept, as removal finds it again by instance id.
        case SDL_JOYDEVICEADDED: SDL_JoystickOpen(event.jdevice.which); break;
        case SDL_JOYDEVICEREMOVED: OnJoystickRemoved(event.jdevice.which); break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            Announce(Kind::JoystickButton, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_JOYAXISMOTION: Announce(Kind::JoystickAxis, event.jaxis.axis, event.jaxis.value); break;
        default: break;
    }
}

void EventTranslator::OnQuit() const {
    for (const auto& window : m_windows) {
        if (window) {
            // Does not return if the compositor is lost. One window is enough to ask, since they
            // all share SDL's connection; with none open, the event counts as a plain request to
            // close.
            EndIfCompositorLost(window->Handle());
            break;
        }
    }
    RequestClose();
}

DesktopWindow* EventTranslator::FindWindow(std::uint32_t id) const {
    for (const auto& window : m_windows) {
        if (window && SDL_GetWindowID(window->Handle()) == id)
            return window.get();
    }
    return nullptr;
}

// SDL lets every key go when the focus is lost, so none sticks.
void EventTranslator::OnKey(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    std::uint8_t& held = m_heldCodes[event.keysym.scancode];
    // A repeat or release uses the code stored at the press, so a layout switched while the key is
    // held cannot release a different code.
    const int code = held != 0 || !down ? held : ToVirtualKey(event.keysym);
    if (code == 0)
        return;

    const bool wasDown = m_holders[code] > 0;
    // Counts only real changes of this key, so auto-repeat adds nothing. With both Shift keys, the
    // count goes 1, 2, 1, 0: the listener hears of the first press and the last release. The
    // second press is posted as a repeat, and the first release is not posted at all.
    if (down != (held != 0))
        m_holders[code] += down ? 1 : -1;
    held = down ? static_cast<std::uint8_t>(code) : 0;
    const bool isDown = m_holders[code] > 0;
    if (isDown != wasDown)
        Announce(InputEvent::Kind::Key, code, isDown);
    else if (!down)
        return;

    const DesktopWindow* window = FindWindow(event.windowID);
    // A key without a known window still goes to the main screen; mouse and touch events are
    // dropped instead, as their position needs a window.
    PostMessage(window ? window->GetScreen() : Screen::Main,
                {.type = down ? MessageType::KeyDown : MessageType::KeyUp, .key = code, .repeat = down && wasDown});
}

void EventTranslator::OnMouseButton(const SDL_MouseButtonEvent& event) {
    for (const MouseButton& button : kMouseButtons) {
        if (button.number != event.button)
            continue;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // SDL keeps counting quick clicks, so presses 1, 2, 3, 4 become down, double, down,
        // double.
        const bool second = event.clicks > 0 && event.clicks % 2 == 0;
        // Updated before posting, so a press carries its own bit and a release no longer does.
        m_mouseButtons = down ? m_mouseButtons | button.heldBit : m_mouseButtons & ~button.heldBit;
        PostMouse(event.windowID, !down ? button.up : second ? button.doubleClick : button.down, event.x, event.y);
    }
}

void EventTranslator::PostMouse(std::uint32_t windowId, MessageType type, int x, int y) const {
    const DesktopWindow* window = FindWindow(windowId);
    if (!window)
        return;
    const SDL_Point point = window->ToPicture(static_cast<float>(x), static_cast<float>(y));
    const unsigned keyState = m_mouseButtons | (m_holders[vk::kShift] > 0 ? kShiftHeld : 0) |
                              (m_holders[vk::kControl] > 0 ? kControlHeld : 0);
    PostMessage(window->GetScreen(), {.type = type, .x = point.x, .y = point.y, .keyState = keyState});
}

void EventTranslator::PostTouch(const SDL_TouchFingerEvent& event, TouchPhase phase) const {
    const DesktopWindow* window = FindWindow(event.windowID);
    if (!window)
        return;
    const Size size = window->WindowSize();
    // SDL gives touch positions as fractions of the window: 0.5 in a window 800 wide is 400, which
    // is then mapped like a mouse position.
    const SDL_Point point = window->ToPicture(event.x * size.width, event.y * size.height);
    // Finger ids have 64 bits; the mask keeps the low 31, so the id fits an int and is never
    // negative.
    const int id = static_cast<int>(event.fingerId & SDL_MAX_SINT32);
    PostMessage(window->GetScreen(),
                {.type = MessageType::Touch, .x = point.x, .y = point.y, .touchId = id, .phase = phase});
}

void EventTranslator::OnJoystickRemoved(SDL_JoystickID id) {
    if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id))
        SDL_JoystickClose(joystick);
}

}  // namespace display
