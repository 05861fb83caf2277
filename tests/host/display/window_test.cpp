/*
 * Checks how two windows share a desktop and how input travels from an SDL event to a window's
 * callback and to the input listener. Messages are queued when posted and reach the callback at a
 * pump, so the fixture translates one event and pumps at once, leaving the outcome in its two
 * lists. Its SDL window and the window of the same screen must both exist before the first event
 * is sent.
 */
#include "host/display/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/display/desktop/event_translator.h"
#include "host/display/layout.h"

namespace display {
namespace {

TEST(Layout, ScalesBothScreensAlikeToFitSideBySide) {
    const Size pictures[] = {{1080, 1920}, {1920, 1080}};
    for (const Area desktop : {Area{0, 30, 1920, 1050}, Area{100, 0, 1280, 1024}, Area{0, 0, 5120, 2880}}) {
        const std::vector<Area> areas = ArrangeSideBySide(pictures, desktop);
        EXPECT_EQ(areas[0].width, areas[1].height);
        // Rounding the width by one pixel moves the expected height by 1920 / 1080, about 1.8,
        // hence the tolerance of 2.
        EXPECT_NEAR(areas[0].height, areas[0].width * 1920.0 / 1080, 2);
        // The desktop of 5120 by 2880 has room for more, but a picture is not enlarged beyond its
        // own 1920 rows.
        EXPECT_LE(areas[0].height, 1920);
        EXPECT_GE(areas[0].x, desktop.x);
        EXPECT_GT(areas[0].y, desktop.y);
        EXPECT_LE(areas[0].y + areas[0].height, desktop.y + desktop.height);
        EXPECT_GT(areas[1].x, areas[0].x + areas[0].width);
        EXPECT_LE(areas[1].x + areas[1].width, desktop.x + desktop.width);
    }
}

TEST(Window, GetsItsOwnMessagesInOrderAtThePump) {
    std::vector<MessageType> received;
    const auto record = [&](Window&, const Message& message) { received.push_back(message.type); };
    const auto window = Window::Create({Screen::Main, "main", 1080, 1920}, record);
    // A screen has one window at a time, so a second for the main screen is refused while the
    // first lives.
    EXPECT_FALSE(Window::Create({Screen::Main, "again", 1080, 1920}, record));
    // Asked for before the keys are posted, yet the close is delivered after them.
    RequestClose();
    PostMessage(Screen::Main, {.type = MessageType::KeyDown});
    PostMessage(Screen::Sub, {.type = MessageType::Touch});
    PostMessage(Screen::Main, {.type = MessageType::KeyUp});
    // Creation reports itself at once; what was posted since waits for the pump.
    EXPECT_EQ(received, std::vector{MessageType::Create});
    PumpMessages();
    // A second pump finds nothing left, so the close does not come twice.
    PumpMessages();
    EXPECT_EQ(received,
              (std::vector{MessageType::Create, MessageType::KeyDown, MessageType::KeyUp, MessageType::Close}));
}

/// The sub screen, shown at a quarter of its size between black borders of 60.
class DesktopEvents : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_VideoInit(nullptr), 0);
        const WindowDesc desc = {Screen::Sub, "sub", 1920, 1080};
        SDL_Window* handle = SDL_CreateWindow("", 0, 0, 600, 270, SDL_WINDOW_HIDDEN);
        m_id = SDL_GetWindowID(handle);
        m_windows[1] = std::make_unique<DesktopWindow>(handle, desc);
        m_window = Window::Create(desc, [this](Window&, const Message& message) { m_messages.push_back(message); });
        // Drops the message of the creation, so that the tests count from their own first event.
        m_messages.clear();
        SetInputListener([this](const InputEvent& event) { m_inputs.emplace_back(event.code, event.value); });
    }

    void TearDown() override {
        // The listener captures the fixture and must be gone before it is.
        SetInputListener(nullptr);
        m_windows = {};
        SDL_VideoQuit();
    }

    void Send(const SDL_Event& event) {
        m_translator.Translate(event);
        PumpMessages();
    }

    void Key(SDL_EventType type, SDL_Scancode place, SDL_Keycode symbol = SDLK_UNKNOWN) {
        Send({.key = {.type = type, .windowID = m_id, .keysym = {place, symbol}}});
    }

    std::uint32_t m_id = 0;
    DesktopWindows m_windows;
    EventTranslator m_translator{m_windows};
    std::unique_ptr<Window> m_window;
    std::vector<Message> m_messages;
    std::vector<std::pair<int, int>> m_inputs;
};

TEST_F(DesktopEvents, KeysHaveTheirVirtualKeyCodes) {
    // The symbol decides where it has a code, so the place of Y with the symbol z gives 90. Where
    // it has none, as 0x444 or '&', the place does, giving 65 and 49.
    const struct {
        SDL_Scancode place;
        SDL_Keycode symbol;
        int code;
    } cases[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13}, {SDL_SCANCODE_Y, SDLK_z, 90},        {SDL_SCANCODE_A, 0x444, 65},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},     {SDL_SCANCODE_KP_9, SDLK_KP_9, 105}, {SDL_SCANCODE_KP_PERIOD, 0, 110},
        {SDL_SCANCODE_HOME, SDLK_HOME, 36},     {SDL_SCANCODE_0, SDLK_0, 48},        {SDL_SCANCODE_1, '&', 49},
    };
    for (const auto& c : cases) {
        Key(SDL_KEYDOWN, c.place, c.symbol);
        ASSERT_FALSE(m_messages.empty());
        EXPECT_EQ(m_messages.back().key, c.code);
        EXPECT_EQ(m_inputs.back(), std::pair(c.code, 1));
    }
}

TEST_F(DesktopEvents, RepeatsAreMarkedForTheWindowAndKeptFromTheListener) {
    // Both shift keys have code 16, so five events make four messages, and the listener hears one
    // press and one release.
    Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
    Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    Key(SDL_KEYUP, SDL_SCANCODE_RSHIFT);
    EXPECT_EQ(m_inputs, (std::vector<std::pair<int, int>>{{16, 1}, {16, 0}}));
    ASSERT_EQ(m_messages.size(), 4u);
    EXPECT_FALSE(m_messages[0].repeat);
    EXPECT_TRUE(m_messages[1].repeat);
    EXPECT_EQ(m_messages[3].type, MessageType::KeyUp);
}

TEST_F(DesktopEvents, PointersAreInTheScreensOwnPixels) {
    // Less the border and times four, x = 60 becomes 0 and y = 10 becomes 40.
    Send({.button = {.type = SDL_MOUSEBUTTONDOWN, .windowID = m_id, .button = SDL_BUTTON_LEFT, .x = 60, .y = 10}});
    Send({.motion = {.type = SDL_MOUSEMOTION, .windowID = m_id, .x = 300, .y = 135}});
    Send({.tfinger = {.type = SDL_FINGERUP, .fingerId = 7, .x = 0.5f, .y = 0.25f, .windowID = m_id}});
    ASSERT_EQ(m_messages.size(), 3u);
    const auto seen = [&](int i) { return std::tuple(m_messages[i].type, m_messages[i].x, m_messages[i].y); };
    EXPECT_EQ(seen(0), std::tuple(MessageType::LeftButtonDown, 0, 40));
    EXPECT_EQ(seen(1), std::tuple(MessageType::MouseMove, 960, 540));
    // The motion event itself names no button; the press sent before it is what counts as held.
    EXPECT_EQ(m_messages[1].keyState, kLeftButtonHeld);
    // A finger's place is a fraction of the window: 0.5 * 600 - 60 = 240, times four is 960.
    EXPECT_EQ(seen(2), std::tuple(MessageType::Touch, 960, 270));
    EXPECT_EQ(m_messages[2].touchId, 7);
    EXPECT_EQ(m_messages[2].phase, TouchPhase::Up);
}

}  // namespace
}  // namespace display
