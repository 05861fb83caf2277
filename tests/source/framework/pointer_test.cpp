/*
 * Checks that button changes reported at any moment are seen by the frame as steady states. Press
 * reports a state through Set, Update takes it over once per frame, and IsLeftDown answers for the
 * current frame.
 */
#include <gtest/gtest.h>

#include "framework/pointer.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

void Press(framework::Pointer& pointer, bool down) {
    pointer.Set(kWidth / 2, kHeight / 2, kWidth, kHeight, down);
}

// Both changes arrive before one update, so keeping just the latest state would lose the click. It
// has to show for exactly one frame.
TEST(Pointer, ShowsAClickWithinOneFrameAsDownForOneFrame) {
    framework::Pointer pointer;
    Press(pointer, true);
    Press(pointer, false);
    EXPECT_FALSE(pointer.IsLeftDown()) << "not before the frame's update";
    pointer.Update();
    EXPECT_TRUE(pointer.IsLeftDown());
    pointer.Update();
    EXPECT_FALSE(pointer.IsLeftDown());
}

TEST(Pointer, HoldsALongClickUntilItsRelease) {
    framework::Pointer pointer;
    Press(pointer, true);
    for (int frame = 0; frame < 3; ++frame) {
        pointer.Update();
        EXPECT_TRUE(pointer.IsLeftDown()) << frame;
    }
    Press(pointer, false);
    pointer.Update();
    EXPECT_FALSE(pointer.IsLeftDown());
    // The second update makes sure that no part of the click is left over to appear late.
    pointer.Update();
    EXPECT_FALSE(pointer.IsLeftDown());
}

}  // namespace
