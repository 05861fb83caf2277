/*
 * Checks how requested volumes become output gains, and how the headphone ramp moves over time, on
 * a simulated cabinet. Gains are compared in decibels, where a factor of 0.501187 is -6 dB. After
 * each jack change the rig runs frames before the tests go on.
 */
#include "io/volumes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/cabinet/cabinet.h"
#include "tests/support/io_rig.h"

namespace {

using namespace std::chrono_literals;
using namespace IOUtility;

float Decibels(float factor) {
    return 20 * std::log10(factor);
}

TEST(OutputVolumes, AreLimitedAndTurnedIntoLevels) {
    IoRig rig;
    ApplyOutputVolumes(40, 7, 3);
    EXPECT_EQ(GetOutputVolumes().sound, 30);
    const OutputLevels levels = GetOutputLevels();
    EXPECT_NEAR(levels.speakers.gain, 0.501187, 1e-6);
    EXPECT_NEAR(Decibels(levels.speakers.limit), -9, 1e-3);
    EXPECT_NEAR(Decibels(levels.woofer.gain), -23.22, 1e-3);
    EXPECT_NEAR(Decibels(levels.headphones.gain), -36, 1e-3);

    cabinet::SetJack(cabinet::Jack::Recorder);
    rig.RunFrames();
    ApplyOutputVolumes(30, 30, 30);
    EXPECT_NEAR(Decibels(GetOutputLevels().headphones.gain), -192, 1e-3);
}

TEST(Headphones, RiseSlowlyFallQuicklyAndMuteWhenUnplugged) {
    IoRig rig;
    const HeadphoneVolumeRamp& ramp = GetHeadphoneVolumeRamp();
    const auto stepAfter = [&](zel::Duration wait) {
        zel::SleepFor(wait);
        UpdateHeadphoneVolume();
        return ramp.currentStep;
    };
    cabinet::SetJack(cabinet::Jack::Headphones);
    rig.RunFrames();
    SetHeadphoneVolume(15);
    // A rise needs more than 300 ms: at exactly 300 ms the step still holds, and 1 ms later it
    // goes up by one. The climb ends at 10 although 15 was asked for.
    for (int step = 1; step < 10; ++step) {
        EXPECT_EQ(stepAfter(300ms), step);
        EXPECT_EQ(stepAfter(1ms), step + 1);
    }
    EXPECT_EQ(stepAfter(1s), 10);
    EXPECT_EQ(GetOutputVolumes().headphone, 21);

    SetHeadphoneVolume(7);
    // Falling needs no wait: from 10 the updates read 8, then 7, and stay at the target.
    for (const int step : {8, 7, 7})
        EXPECT_EQ(stepAfter(0ms), step);

    cabinet::SetJack(cabinet::Jack::Empty);
    rig.RunFrames();
    EXPECT_EQ(GetOutputVolumes().headphone, 0);
    cabinet::SetJack(cabinet::Jack::Headphones);
    rig.RunFrames(60);
    EXPECT_EQ(ramp.currentStep, 1);
}

}  // namespace
