#include <gtest/gtest.h>

#include "host/display/window.h"
#include "qzio/touch/touch_manager.h"

namespace {

using display::MessageType;
using display::TouchPhase;
using namespace qzio::native::Windows::TouchPanel;

class TouchManager : public testing::Test {
protected:
    TouchManager() { m_manager.RegisterWindow(m_window, 0, true); }

    void Mouse(MessageType type, int x, int y, unsigned keyState = 0) {
        m_manager.HandleWindowMessage(m_window, {.type = type, .x = x, .y = y, .keyState = keyState});
    }

    void Finger(int id, TouchPhase phase, int x, int y) {
        m_manager.HandleWindowMessage(
            m_window, {.type = MessageType::Touch, .x = x, .y = y, .touchId = id, .phase = phase, .contactWidth = 30});
    }

    TouchList RunFrame() {
        m_manager.Update();
        const LockedTouches touches = m_manager.LockTouches();
        return {touches.begin(), touches.end()};
    }

    display::Window m_window{{.screen = display::Screen::Sub, .width = 960, .height = 540}, {}};
    CWindowsTouchManager m_manager;
};

TEST_F(TouchManager, MakesAClickOneTouch) {
    Mouse(MessageType::MouseMove, 1, 1);
    Mouse(MessageType::LeftButtonDown, 480, 270);
    const TouchList touches = RunFrame();
    ASSERT_EQ(touches.size(), 1U);
    const Touch& touch = *touches[0];
    EXPECT_TRUE(touch.IsTriggered());
    EXPECT_EQ(m_manager.FindTouchInRect(960, 540, 1, 1), touches[0]);
    EXPECT_EQ(m_manager.FindTouchInRect(0, 0, 960, 1080), nullptr);
    EXPECT_EQ(m_manager.FindTouchInCircle(963, 544, 5), touches[0]);
    EXPECT_EQ(m_manager.FindTouchInCircle(963, 545, 5), nullptr);

    Mouse(MessageType::MouseMove, 720, 270, display::kLeftButtonHeld);
    EXPECT_EQ(RunFrame(), touches);
    EXPECT_TRUE(touch.IsPressed() && !touch.IsTriggered());
    EXPECT_EQ(touch.GetDeltaX(), 480);
    EXPECT_EQ(touch.GetStartX(), 960);
    EXPECT_TRUE(m_manager.CollectTouchesInRect(0, 0, 1920, 1080).empty());

    Mouse(MessageType::LeftButtonUp, 720, 270);
    EXPECT_EQ(RunFrame(), touches);
    EXPECT_TRUE(touch.IsReleased());
    EXPECT_TRUE(RunFrame().empty());
}

TEST_F(TouchManager, OrdersFingersAndThenIgnoresTheMouse) {
    Finger(7, TouchPhase::Down, 0, 0);
    Finger(3, TouchPhase::Down, 480, 0);
    Finger(9, TouchPhase::Move, 0, 0);
    Finger(9, TouchPhase::Up, 0, 0);
    Mouse(MessageType::LeftButtonDown, 1, 1);
    const TouchList touches = RunFrame();
    ASSERT_EQ(touches.size(), 2U);
    EXPECT_EQ(touches[0]->GetId(), 1U);
    EXPECT_EQ(touches[0]->GetWidth(), 60);
    EXPECT_EQ(touches[1]->GetId(), 0U);
}

// Down and up between two updates, as a quick tap or click often is: one update triggered, the next released.
TEST_F(TouchManager, ShowsATapShorterThanAFrame) {
    const auto tap = [&](auto down, auto up) {
        down();
        up();
        const TouchList first = RunFrame();
        ASSERT_EQ(first.size(), 1U);
        EXPECT_TRUE(first[0]->IsTriggered());
        EXPECT_EQ(m_manager.FindTouchInRect(960, 540, 1, 1), first[0]);
        EXPECT_EQ(RunFrame(), first);
        EXPECT_TRUE(first[0]->IsReleased());
        EXPECT_TRUE(RunFrame().empty());
    };
    tap([&] { Mouse(MessageType::LeftButtonDown, 480, 270); }, [&] { Mouse(MessageType::LeftButtonUp, 480, 270); });
    tap([&] { Finger(5, TouchPhase::Down, 480, 270); }, [&] { Finger(5, TouchPhase::Up, 480, 270); });

    // A second finger's events are not held back with the quick one's.
    Finger(5, TouchPhase::Down, 480, 270);
    Finger(5, TouchPhase::Up, 480, 270);
    Finger(6, TouchPhase::Down, 0, 0);
    EXPECT_EQ(RunFrame().size(), 2U);
    Finger(6, TouchPhase::Up, 0, 0);
    const TouchList released = RunFrame();
    ASSERT_EQ(released.size(), 2U);
    EXPECT_TRUE(released[0]->IsReleased() && released[1]->IsReleased());
}

TEST_F(TouchManager, RotatesTheTopLeftCorner) {
    const struct { int rotation, x, y; } cases[] = {{0, 0, 0}, {90, 0, 1080}, {180, 1920, 1080}, {270, 1920, 0}};
    for (const auto& c : cases) {
        m_manager.RegisterWindow(m_window, c.rotation, false);
        Finger(1, TouchPhase::Down, 0, 0);
        const auto touch = RunFrame().at(0);
        EXPECT_EQ(std::pair(touch->GetX(), touch->GetY()), std::pair(c.x, c.y)) << c.rotation;
    }
}

TEST_F(TouchManager, IgnoresUnknownAndMinimisedWindows) {
    const display::Window other({.width = 100, .height = 100}, {});
    m_manager.HandleWindowMessage(other, {.type = MessageType::LeftButtonDown});
    const display::Window minimised({}, {});
    m_manager.RegisterWindow(minimised, 0, true);
    m_manager.HandleWindowMessage(minimised, {.type = MessageType::LeftButtonDown});
    EXPECT_TRUE(RunFrame().empty());
}

}  // namespace
