/*
 * Runs the overlay's countdown with no widget packages loaded and checks that it stands still.
 */
#include <gtest/gtest.h>

#include "framework/frame_time.h"
#include "host/zel/time.h"
#include "tests/support/package_stage.h"
#include "ui/overlays/system_overlay.h"

namespace {

class SystemOverlay : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({});
    }
    void TearDown() override {
        CmnSysOverlay::Destroy();
        PackageStage::TearDown();
    }
};

// Nothing would show the count, so it must not run out unseen.
TEST_F(SystemOverlay, ACountdownWithoutItsLayoutNeverCounts) {
    CmnSysOverlay& overlay = CmnSysOverlay::Get(0, CmnSysOverlay::TimerMode::Seconds, 6);
    overlay.SetupTimer(2);
    overlay.ShowTimer();
    overlay.ResumeTimer();
    // At 60 frames a second, 240 frames are 4 seconds, twice the countdown's 2. The sleep before
    // each update moves the time on, so a running count would have ended.
    for (int frame = 0; frame < 240; ++frame) {
        zel::SleepFor(framework::GetDisplayFramePeriod());
        overlay.Update();
    }
    EXPECT_EQ(overlay.GetTimeLeft(), 2u);
    EXPECT_FALSE(overlay.IsTimeUp());
}

}  // namespace
