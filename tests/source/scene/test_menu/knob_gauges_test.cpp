/*
 * Drives the knob's region gauge with one reading per frame and checks which regions get marked. A
 * region counts only when the movement since the previous reading is slow enough, so the readings
 * must come in order.
 */
#include "scene/test_menu/knob_gauges.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

constexpr int kRegions = 32;
constexpr int kHz = 60;

/// Turns from `from` by `step` per frame, `frames` times, wrapping at 1024.
std::uint32_t Turn(CAnalogVolumeRegionPass& gauge, std::uint32_t from, int step, int frames) {
    std::uint32_t value = from;
    gauge.Observe(value, kHz);
    for (int frame = 0; frame < frames; ++frame) {
        // Adding 1024 first keeps the remainder from going negative on a backward step.
        value = static_cast<std::uint32_t>((static_cast<int>(value) + step + 1024) % 1024);
        gauge.Observe(value, kHz);
    }
    return value;
}

TEST(KnobRegionPass, ASlowTurnPassesEveryRegionAndAFastOneNone) {
    CAnalogVolumeRegionPass slow;
    slow.Create(0, 0, 0, 200, 14, 0, kRegions);
    // 70 steps of 16 make 1120, more than a full turn of 1024.
    Turn(slow, 0, 16, 70);
    EXPECT_TRUE(slow.IsAllPassed());

    // 102 a frame is the limit at 60 Hz.
    CAnalogVolumeRegionPass limit;
    limit.Create(0, 0, 0, 200, 14, 0, kRegions);
    Turn(limit, 0, 102, 1);
    // Each region is 32 wide, so 102 lies in region 3.
    EXPECT_TRUE(limit.IsPassed(3));

    CAnalogVolumeRegionPass fast;
    fast.Create(0, 0, 0, 200, 14, 0, kRegions);
    Turn(fast, 0, 103, 20);
    for (int region = 1; region < kRegions; ++region)
        EXPECT_FALSE(fast.IsPassed(region)) << region;
}

TEST(KnobRegionPass, TheSeamIsASmallMovementAndResetClearsTheMarks) {
    CAnalogVolumeRegionPass gauge;
    gauge.Create(0, 0, 0, 200, 14, 0, kRegions);
    gauge.Observe(1020, kHz);
    // From 1020 to 4 is 8 steps across the seam, not 1016 back.
    gauge.Observe(4, kHz);
    EXPECT_TRUE(gauge.IsPassed(0));
    gauge.Reset();
    EXPECT_FALSE(gauge.IsPassed(0));
    EXPECT_FALSE(gauge.IsAllPassed());
}

}  // namespace
