/*
 * Steps a red fade over a flat green scene with a hand-moved clock and compares one far-corner
 * pixel at the start, the middle and the end.
 */
#include "framework/screen_fade.h"

#include <gtest/gtest.h>

#include "host/zel/thread.h"
#include "platform/screen.h"
#include "tests/support/layer_stage.h"

namespace {

constexpr gfx::Color kScene = 0xFF00C800;

class ScreenFadeTest : public test::LayerStage {
protected:
    gfx::Color FarCorner() {
        return Render(kScene).At(platform::kMainScreenWidth - 1, platform::kMainScreenHeight - 1);
    }
};

}  // namespace

TEST_F(ScreenFadeTest, CoversTheWholeScreenFromItsFirstFrameAndThenClears) {
    Resize(platform::kMainScreenWidth, platform::kMainScreenHeight);
    const zel::SteppedClock clock;
    ScreenFade fade;
    fade.Reset();
    fade.Start(platform::FadeMode::RedIn, 0.5);
    EXPECT_TRUE(test::IsNearColor(FarCorner(), 0xFFB60014));

    zel_thread_sleep(250);
    fade.Update();
    // Half of the 0.5 s is over, so each channel lies midway between cover and scene: red 182 to
    // 91, green 0 and 200 to 100, blue 20 to 10.
    EXPECT_TRUE(test::IsNearColor(FarCorner(), 0xFF5B640A));

    zel_thread_sleep(250);
    fade.Update();
    EXPECT_TRUE(fade.IsFinished());
    EXPECT_TRUE(test::IsNearColor(FarCorner(), kScene));
}
