#include "qzio/nativedevices/windows/windows_input.h"

#include <algorithm>

#include "host/cabinet/key_map.h"
#include "host/display/window.h"
#include "qzio/clock.h"
#include "qzio/hal.h"

namespace qzio::native::Windows {
namespace {

using display::MessageType;

constexpr int kKnobUnitsPerPixel = 64;

class WindowsInputImpl final : public hal::IWindowsInput {
public:
    void HandleWindowMessage(const display::Message& message) override {
        if (message.type == MessageType::KeyDown && !message.repeat)
            m_keys.Invoke(*this, message.key, true);
        else if (message.type == MessageType::KeyUp)
            m_keys.Invoke(*this, message.key, false);
        else if (message.type >= MessageType::MouseMove && message.type <= MessageType::RightButtonDoubleClick)
            m_mouse.Invoke(*this, message.x, message.y, message.keyState);
    }

    KeyCallback& GetKeyCallback() override { return m_keys; }
    MouseCallback& GetMouseCallback() override { return m_mouse; }

private:
    EventCallbackImpl<IWindowsInput, int, bool> m_keys;
    EventCallbackImpl<IWindowsInput, int, int, unsigned> m_mouse;
};

/// Buttons from keys; knobs from the mouse while Ctrl is held.
class KeyboardQuillmarrowInput final : public hal::IQuillmarrowInput {
public:
    void OnKey(int key, bool down) {
        const auto button = cabinet::FindButtonOfKey(key);
        if (!button || static_cast<std::uint32_t>(*button) >= kButtonCount)
            return;
        const std::uint32_t bit = ButtonBit(static_cast<Button>(*button));
        m_sample.buttons = down ? m_sample.buttons | bit : m_sample.buttons & ~bit;
        Report();
    }

    void OnMouse(int x, int y, unsigned keyState) {
        if (keyState & display::kControlHeld) {
            m_sample.knob[0] += (x - m_mouseX) * kKnobUnitsPerPixel;
            m_sample.knob[1] += (y - m_mouseY) * kKnobUnitsPerPixel;
            Report();
        }
        m_mouseX = x;
        m_mouseY = y;
    }

private:
    void Report() {
        m_sample.time = std::max(GetTimeMs64(), m_sample.time + 1);
        FireInput({&m_sample, 1});
    }

    Sample m_sample;
    int m_mouseX = 0;
    int m_mouseY = 0;
};

class KeyboardQuillmarrowArcadeCommon final : public hal::IArcadeCommon {
public:
    void OnKey(int key, bool down) {
        const auto button = cabinet::FindButtonOfKey(key);
        if (button == cabinet::Button::Test)
            m_input.test = down;
        else if (button == cabinet::Button::Service)
            m_input.service = down;
        else if (key == cabinet::kCoinKey)
            m_input.slot[0].coinSwitch = down;
        else
            return;
        FireInput(m_input);
    }

private:
    Input m_input;
};

class KeyboardQuillmarrowNumPad final : public hal::INumPad {
public:
    void OnKey(int key, bool down) {
        if (const auto tenKey = cabinet::FindTenKeyOfNumPadKey(key)) {
            m_input.key[*tenKey] = down;
            FireInput(m_input);
        }
    }

private:
    Input m_input;
};

template <class Device>
std::shared_ptr<Device> CreateOnKeys(hal::IWindowsInput& source) {
    auto device = std::make_shared<Device>();
    Subscribe(source.GetKeyCallback(), device, &Device::OnKey);
    return device;
}

}  // namespace

std::unique_ptr<hal::IWindowsInput> CreateWindowsInput() {
    return std::make_unique<WindowsInputImpl>();
}

std::shared_ptr<hal::IQuillmarrowInput> CreateKeyboardQuillmarrowInput(hal::IWindowsInput& source) {
    auto device = CreateOnKeys<KeyboardQuillmarrowInput>(source);
    Subscribe(source.GetMouseCallback(), device, &KeyboardQuillmarrowInput::OnMouse);
    return device;
}

std::shared_ptr<hal::IArcadeCommon> CreateKeyboardQuillmarrowArcadeCommon(hal::IWindowsInput& source) {
    return CreateOnKeys<KeyboardQuillmarrowArcadeCommon>(source);
}

std::shared_ptr<hal::INumPad> CreateKeyboardQuillmarrowNumPad(hal::IWindowsInput& source) {
    return CreateOnKeys<KeyboardQuillmarrowNumPad>(source);
}

}  // namespace qzio::native::Windows
