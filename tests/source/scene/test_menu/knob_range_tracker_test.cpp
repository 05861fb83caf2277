/*
 * Feeds knob readings and a turn direction into a tracker that counts full turns and keeps the
 * lowest and highest reading. A turn is a jump between the low and high ends that fits the
 * direction, so the result depends on the order and spacing of the readings.
 */
#include "scene/test_menu/knob_range_tracker.h"

#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

using namespace test_menu;

namespace {

using Turn = KnobRangeTracker::Turn;

constexpr std::uint16_t kLow = 1000;
constexpr std::uint16_t kMiddle = 32768;
constexpr std::uint16_t kHigh = 64000;

void Feed(KnobRangeTracker& tracker, std::initializer_list<std::uint16_t> readings, Turn turn) {
    for (const std::uint16_t reading : readings)
        tracker.Update(reading, turn);
}

TEST(KnobRangeTracker, CountsAWrapOnlyInTheTurnsDirection) {
    KnobRangeTracker counterclockwise;
    Feed(counterclockwise, {kMiddle, kLow, kHigh, kMiddle, kLow, kHigh}, Turn::Counterclockwise);
    // Counterclockwise, low to high is the wrap, and it happens twice here.
    EXPECT_EQ(counterclockwise.Turns(), 2);

    KnobRangeTracker clockwise;
    Feed(clockwise, {kMiddle, kLow, kHigh, kLow}, Turn::Clockwise);
    // Clockwise only high to low counts, so the rise before it adds nothing.
    EXPECT_EQ(clockwise.Turns(), 1);

    KnobRangeTracker still;
    Feed(still, {kLow, kHigh, kLow}, Turn::None);
    EXPECT_EQ(still.Turns(), 0);
}

TEST(KnobRangeTracker, ASlowPassThroughTheMiddleIsNoWrap) {
    KnobRangeTracker tracker;
    tracker.Update(kLow, Turn::Counterclockwise);
    // Ten frames in the middle make this a real sweep, whereas the two below still pass as one
    // quick wrap.
    for (int frame = 0; frame < 10; ++frame)
        tracker.Update(kMiddle, Turn::Counterclockwise);
    tracker.Update(kHigh, Turn::Counterclockwise);
    EXPECT_EQ(tracker.Turns(), 0);

    KnobRangeTracker quick;
    Feed(quick, {kLow, kMiddle, kMiddle, kHigh}, Turn::Counterclockwise);
    EXPECT_EQ(quick.Turns(), 1);
}

TEST(KnobRangeTracker, KeepsARealLowestReadingOfZero) {
    KnobRangeTracker tracker;
    EXPECT_EQ(tracker.Lowest(), 0);
    // The high reading after the 0 must not replace it, as it would if 0 stood for "no reading
    // yet".
    Feed(tracker, {kMiddle, 0, kHigh, 65535}, Turn::None);
    EXPECT_EQ(tracker.Lowest(), 0);
    EXPECT_EQ(tracker.Highest(), 65535);

    KnobRangeTracker later;
    Feed(later, {kHigh, kLow, kMiddle}, Turn::None);
    EXPECT_EQ(later.Lowest(), kLow);
}

}  // namespace
