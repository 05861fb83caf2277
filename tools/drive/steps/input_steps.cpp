#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "host/cabinet/faults.h"
#include "host/cabinet/key_map.h"
#include "host/display/keys.h"
#include "host/display/window.h"
#include "host/media/camera.h"
#include "host/ulm/net.h"
#include "host/zel/fs.h"
#include "host/zel/thread.h"
#include "io/input.h"
#include "io/knob_tracker.h"
#include "platform/config.h"
#include "tools/drive/session.h"
#include "tools/drive/steps/buttons.h"

// What a player, an operator or bad luck does to the simulated cabinet.

namespace drive {
namespace {

/// The faults that are not the cabinet's own.
constexpr struct {
    std::string_view name;
    void (*set)(bool on);
} kHostFaults[] = {
    {"threads-refused", zel::RefuseNewThreads}, {"camera-unplugged", media::UnplugCameras},
    {"camera-silent", media::SilenceCameras},   {"peer-silent", ulm::SilencePeerLinks},
    {"storage-full", zel::FillHostStorage},     {"images-unreadable", zel::FailImageMounts},
};

void Press(Session& session, const Arguments& arguments) {
    Tap(ToButton(arguments[0]));
    session.RunFor(2 * kTapTime);
}

template <bool down>
void SetButton(Session& session, const Arguments& arguments) {
    cabinet::SetButton(ToButton(arguments[0]), down);
    session.RunFor(kTapTime);
}

void Turn(Session& session, const Arguments& arguments) {
    /// Until the frame after the game's counters come to rest, when a coarse list takes half its step for a whole.
    constexpr int kFramesToSettle = IOUtility::kFramesToRest + 1;
    const auto knob = cabinet::FindKnob(arguments[0]);
    if (!knob)
        throw StepFailure("there is no knob " + arguments[0]);
    const int steps = ToInt(arguments[1]);
    const IO::Knob side = *knob == cabinet::Knob::Left ? IO::Knob::Left : IO::Knob::Right;

    // Exactly as far as the keys turn for so many steps, and as fast, so that a coarse list moves as under a player's
    // hand however long the frames are.
    const int units = std::abs(steps) * cabinet::kKnobStepUnits + cabinet::kKnobTapUnits - cabinet::kKnobStepUnits;
    const cabinet::Time end = cabinet::TurnKnobByKeys(*knob, steps < 0 ? -units : units);
    int counted = 0;
    const auto runFrame = [&] {
        session.RunFrames(1);
        counted += IOUtility::GetKnobDelta(side);
    };
    for (int stillFrames = 0; std::abs(counted) < std::abs(steps) && stillFrames < kFramesToSettle;) {
        runFrame();
        stillFrames += cabinet::Now() >= end;
    }
    for (int frame = 0; frame < kFramesToSettle; ++frame)
        runFrame();
    if (counted != steps)
        throw StepFailure("the game counted " + std::to_string(counted) + " of " + arguments[1] + " steps");
}

constexpr std::chrono::milliseconds kTimeBetweenCoins{250};

void InsertCoin(Session& session, const Arguments&) {
    cabinet::InsertCoin();
    session.RunFor(kTimeBetweenCoins);
}

void InsertRefusedCoin(Session& session, const Arguments&) {
    if (cabinet::InsertCoin())
        throw StepFailure("the coin blocker took the coin");
    session.RunFor(kTimeBetweenCoins);
}

void LayCard(Session&, const Arguments& arguments) {
    const auto card = cabinet::Card::FromText(arguments[0]);
    if (!card)
        throw StepFailure(arguments[0] + " is not 16 hexadecimal digits");
    cabinet::SetCard(card);
}

void LiftCard(Session&, const Arguments&) {
    cabinet::SetCard(std::nullopt);
}

void TypeKeys(Session& session, const Arguments& arguments) {
    // The reader is polled less often than the board.
    constexpr auto kKeyTime = 2 * kTapTime;
    constexpr std::string_view kKeys = "0123456789+-";
    for (const char name : arguments[0]) {
        const std::size_t key = kKeys.find(name);
        if (key == kKeys.npos)
            throw StepFailure(std::string("there is no key ") + name);
        for (const bool down : {true, false}) {
            cabinet::SetTenKey(static_cast<int>(key), down);
            session.RunFor(kKeyTime);
        }
    }
}

void PostTouches(Session& session, const Arguments& arguments, std::initializer_list<display::TouchPhase> phases) {
    if (!IsAppModeWLK())
        throw StepFailure("only --cabinet wlk has a touch screen");
    display::Message message = {
        .type = display::MessageType::Touch, .x = ToInt(arguments[0]), .y = ToInt(arguments[1])};
    for (const display::TouchPhase phase : phases) {
        message.phase = phase;
        display::PostMessage(display::Screen::Sub, message);
    }
    session.RunFor(static_cast<int>(phases.size()) * kTapTime);
}

/// As quick as a tap can be: the finger is down and up again between two frames.
void Touch(Session& session, const Arguments& arguments) {
    PostTouches(session, arguments, {display::TouchPhase::Down, display::TouchPhase::Up});
}

void TouchDown(Session& session, const Arguments& arguments) {
    PostTouches(session, arguments, {display::TouchPhase::Down});
}

void TouchUp(Session& session, const Arguments& arguments) {
    PostTouches(session, arguments, {display::TouchPhase::Up});
}

/// The mouse's left button down and up again between two frames over the touch screen, which takes the mouse until a
/// finger has touched it.
void Click(Session& session, const Arguments& arguments) {
    if (!IsAppModeWLK())
        throw StepFailure("only --cabinet wlk has a touch screen");
    display::Message message = {.x = ToInt(arguments[0]), .y = ToInt(arguments[1])};
    for (const auto& [type, keyState] : {std::pair{display::MessageType::LeftButtonDown, display::kLeftButtonHeld},
                                         std::pair{display::MessageType::LeftButtonUp, 0u}}) {
        message.type = type;
        message.keyState = keyState;
        display::PostMessage(display::Screen::Sub, message);
    }
    session.RunFor(2 * kTapTime);
}

/// The developer's mouse over the main window, in pixels of the screen; the left button stays as the last step left it.
void PostMouse(Session& session, const Arguments& arguments, display::MessageType type, bool leftDown) {
    display::Message message = {.type = type, .x = ToInt(arguments[0]), .y = ToInt(arguments[1])};
    message.keyState = leftDown ? display::kLeftButtonHeld : 0;
    display::PostMessage(display::Screen::Main, message);
    session.RunFor(kTapTime);
}

bool g_leftButtonDown = false;

void MoveMouse(Session& session, const Arguments& arguments) {
    PostMouse(session, arguments, display::MessageType::MouseMove, g_leftButtonDown);
}

template <bool down>
void SetMouseButton(Session& session, const Arguments& arguments) {
    g_leftButtonDown = down;
    PostMouse(session, arguments, down ? display::MessageType::LeftButtonDown : display::MessageType::LeftButtonUp,
              down);
}

/// A letter or digit of the developer's keyboard, or one of the arrows.
int ToKeyCode(const std::string& name) {
    constexpr std::pair<std::string_view, int> kNamed[] = {{"LEFT", display::vk::kLeft},
                                                           {"RIGHT", display::vk::kRight},
                                                           {"UP", display::vk::kUp},
                                                           {"DOWN", display::vk::kDown},
                                                           {"BACKSPACE", display::vk::kBackspace}};
    for (const auto& [keyName, code] : kNamed) {
        if (name == keyName)
            return code;
    }
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
    throw StepFailure("there is no key " + name);
}

template <bool down>
void SetKey(Session& session, const Arguments& arguments) {
    const display::Message message = {.type = down ? display::MessageType::KeyDown : display::MessageType::KeyUp,
                                      .key = ToKeyCode(arguments[0])};
    display::PostMessage(display::Screen::Main, message);
    session.RunFor(kTapTime);
}

void PlugHeadphones(Session& session, const Arguments& arguments) {
    cabinet::SetJack(ToSwitch(arguments[0]) ? cabinet::Jack::Headphones : cabinet::Jack::Empty);
    session.RunFor(kTapTime);
}

/// A plug that closes only the jack's second contact, as a recorder's lead does.
void PlugRecorder(Session& session, const Arguments&) {
    cabinet::SetJack(cabinet::Jack::Recorder);
    session.RunFor(kTapTime);
}

void SetFault(Session&, const Arguments& arguments) {
    const bool on = ToSwitch(arguments[1]);
    if (const auto fault = cabinet::FindFault(arguments[0]))
        return cabinet::SetFault(*fault, on);
    for (const auto& fault : kHostFaults) {
        if (fault.name == arguments[0])
            return fault.set(on);
    }
    throw StepFailure("there is no fault " + arguments[0]);
}

constexpr Step kSteps[] = {
    {"press BUTTON", Press},
    {"hold BUTTON", SetButton<true>},
    {"release BUTTON", SetButton<false>},
    {"turn KNOB STEPS", Turn},
    {"coin", InsertCoin},
    {"coin refused", InsertRefusedCoin},
    {"card off", LiftCard},
    {"card ID", LayCard},
    {"keys DIGITS", TypeKeys},
    {"touch X Y", Touch},
    {"touch X Y down", TouchDown},
    {"touch X Y up", TouchUp},
    {"click X Y", Click},
    {"mouse X Y", MoveMouse},
    {"mouse X Y down", SetMouseButton<true>},
    {"mouse X Y up", SetMouseButton<false>},
    {"key KEY down", SetKey<true>},
    {"key KEY up", SetKey<false>},
    {"headphones recorder", PlugRecorder},
    {"headphones SWITCH", PlugHeadphones},
    {"fault NAME SWITCH", SetFault},
};

}  // namespace

std::span<const Step> InputSteps() {
    return kSteps;
}

}  // namespace drive
