/*
 * Feeds a made-up history of panel samples to the input code and checks press times, knob movement
 * and the hold that gives a track up. Pass() and Filter() write the history and move the stepped
 * clock along with it, so sample times and clock agree. The game timer is never started, so its
 * time changes only by Shift(). The laser plan tests use neither clock nor panel.
 */
#include <gmock/gmock.h>

#include <chrono>

#include "chart/model/fumen_records.h"
#include "framework/frame_time.h"
#include "game/core/context_records.h"
#include "game/core/input/force_track_crash.h"
#include "game/core/input/game_input.h"
#include "game/core/input/knob_filter.h"
#include "game/core/input/laser_plan.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/judge_timer.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"
#include "host/zel/time.h"
#include "qzio/api/sample_history.h"

namespace Game {
namespace {

using namespace std::chrono_literals;
using qzio::Button;
using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

class InputTest : public testing::Test {
protected:
    /// Lets milliseconds pass with BT-A up or down.
    void Pass(int ms, bool down) {
        // One sample for each millisecond. The end count keeps growing and only the slot is taken
        // modulo the ring's length, so old samples are overwritten.
        for (int i = 0; i < ms; ++i, ++history.end)
            history.ring[history.end % history.kLength] = {history.end, {}, down ? ButtonBit(Button::BtA) : 0};
        zel::SleepFor(std::chrono::milliseconds(ms));
    }

    /// What the filter makes of these movements, one to a frame; both are in turns.
    std::vector<float> Filter(const std::vector<float>& movements) {
        // The filter is new for each call and remembers no earlier movements, while the knob's
        // position in the history carries on.
        ConsiderationBoundaryTumami filter(kSideRight, panel);
        std::vector<float> filtered;
        for (const float movement : movements) {
            auto& knob = history.knob[1];
            // The old position moves to the first place and the new one is cut to 16 bits, so a
            // knob that turns past the end wraps, in both directions.
            knob = {knob.current, static_cast<std::uint16_t>(knob.current + std::lround(movement * 65535))};
            zel::SleepFor(16ms);
            filter.Sample();
            filtered.push_back(filter.GetMovement());
        }
        return filtered;
    }

    zel::SteppedClock hostClock;
    qzio::api::SampleHistory history;
    PanelSource panel = [this]() -> const qzio::api::SampleHistory& { return history; };
    std::shared_ptr<IGameTimer> game = MakeGameTimer();
    // Built from the game timer and the panel, so it has to be declared after them.
    GameInput input{MakeJudgeTimer(game, std::make_shared<GameOffsetParams>()), panel};
};

auto Near(std::vector<float> values) {
    // A little more than one knob unit, 1 / 65535 or about 1.53e-5, so that rounding a movement to
    // whole units passes.
    return Pointwise(FloatNear(2e-5f), std::move(values));
}

TEST_F(InputTest, DatesEachPressToItsMillisecond) {
    game->Shift(5.0f);
    Pass(2, true);
    Pass(4, false);
    Pass(10, true);
    input.Update();
    // The 16 samples end at 5 s. The first press began 16 ms before that and the second 10 ms
    // before.
    EXPECT_THAT(input.GetPressTimes(kLaneBtA), Near({4.984f, 4.990f}));
    EXPECT_FALSE(input.IsButtonActive(kLaneBtB));

    Pass(1, true);
    Pass(15, false);
    input.Update();
    // BT-A was already down when the last frame ended, so its first sample here is no new press,
    // yet one millisecond down still makes the button active for the frame.
    EXPECT_THAT(input.GetPressTimes(kLaneBtA), IsEmpty());
    EXPECT_TRUE(input.IsButtonActive(kLaneBtA));
    // A number past the six button lanes is answered with false.
    EXPECT_FALSE(input.IsButtonActive(7));
}

TEST_F(InputTest, ReportsEachPressInTheFrameAfterItHoweverLongTheFramesRun) {
    for (int frame = 0; frame < 5; ++frame) {
        Pass(70, false);
        Pass(30, true);
        input.Update();
        // The button goes down 30 ms before the frame ends and game time stands at 0, hence -0.030
        // each time.
        EXPECT_THAT(input.GetPressTimes(kLaneBtA), Near({-0.030f})) << frame;
    }
}

TEST_F(InputTest, FiltersNoiseJumpsAndRecoilFromAKnob) {
    constexpr float kUnit = 1.0f / 65535;
    // A movement of 128 units counts as noise and one of 129 passes whole, with nothing
    // subtracted.
    EXPECT_THAT(Filter({128 * kUnit, 129 * kUnit, -300 * kUnit}), Near({0, 129 * kUnit, -300 * kUnit}));
    // The jump of 0.3 is replaced by the last accepted movement, 0.02.
    EXPECT_THAT(Filter({0.02f, 0.3f, 0.02f, 0.021f}), Near({0.02f, 0.02f, 0.02f, 0.021f}));
    // A turn that speeds up steadily is no jump; jumps that last past the window leave no turn behind.
    EXPECT_THAT(Filter({0.03f, 0.04f, 0.045f}), Near({0.03f, 0.04f, 0.045f}));
    // Five jumps, up to 80 ms after the last real movement, repeat 0.02; the sixth, at 96 ms,
    // gives 0.
    EXPECT_THAT(Filter({0.02f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}),
                Near({0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0}));
    // A small turn back 32 ms after the knob stopped is dropped as recoil. The same turn 112 ms
    // after it passes.
    EXPECT_THAT(Filter({0.03f, 0.03f, 0, -0.005f, 0, 0, 0, 0, -0.005f}),
                Near({0.03f, 0.03f, 0, 0, 0, 0, 0, 0, -0.005f}));
}

/// Frames that grow shorter in the middle of a play, down to one a millisecond, find the knob's readings room enough.
TEST_F(InputTest, AKnobFiltersFramesOfAnyLengthInTheRoomThatItTookAtFirst) {
    constexpr std::string_view kCountedAs = "knob filter";
    // Without counting, the difference below would be 0 whatever the filter did.
    ASSERT_TRUE(zel::AreAllocationsCounted());
    ConsiderationBoundaryTumami filter(kSideRight, panel);
    const zel::CountingName counted(kCountedAs);
    // Read after the filter is built, so that the room it takes at construction is left out.
    const std::int64_t before = zel::CountedAllocations(kCountedAs);
    {
        const zel::AllocationsCountedAs frames(counted);
        for (const auto frame : {16ms, 8ms, 1ms}) {
            for (int sample = 0; sample < 200; ++sample) {
                zel::SleepFor(frame);
                filter.Sample();
            }
        }
    }
    EXPECT_EQ(zel::CountedAllocations(kCountedAs) - before, 0);
}

TEST_F(InputTest, TimesTheCombinationThatGivesATrackUp) {
    const auto check = MakeGameInputCheckRequestForceTrackCrash(panel);
    const auto frame = [&](bool fxR) {
        for (const Button button : {Button::Start, Button::FxL, Button::FxR})
            history.held[static_cast<std::size_t>(button)].Update(button != Button::FxR || fxR);
        zel::SleepFor(16'666'667ns);
        // The order matters: the clock moves, the frame's length is measured from it, and then the
        // check can add that length to its hold.
        framework::MeasureFrameDelta();
        check->Update();
    };
    frame(false);
    EXPECT_FALSE(check->IsRequested());
    for (int frames = 1; frames <= 61; ++frames) {
        frame(true);
        EXPECT_TRUE(check->IsRequested());
        // Sixty held frames do not yet count as more than a second; the 61st does.
        EXPECT_EQ(check->GetHoldTime() > 1.0f, frames == 61);
    }
    frame(false);
    EXPECT_EQ(check->GetHoldTime(), 0.0f);
}

TEST(LaserPlan, GrantsAGraceBeforeEachCorner) {
    using enum KnobDirection;
    using Turn = LaserPlan::Turn;
    const LaserPlan slam = MakeLaserPlan({{0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.2f}});
    EXPECT_THAT(slam.slamTimes, ElementsAre(0.5f));
    // Two points at one time make a slam. The grace turn begins 0.04 s before it, at 0.46, and
    // still asks for the old direction.
    EXPECT_THAT(slam.turns, ElementsAre(Turn{0.0f, Right}, Turn{0.5f - 0.04f, Right, true}, Turn{0.5f, Left}));

    const LaserPlan curve = MakeLaserPlan({{0.0f, 0.0f}, {1.0f, 0.01f}, {2.0f, 0.5f}, {3.0f, 0.51f}});
    // A change of 0.01 over a second counts as standing still. The corner at 2 s gets a grace of
    // 0.02 s, and the start of the turn at 1 s gets none.
    EXPECT_THAT(curve.turns,
                ElementsAre(Turn{0.0f, Still}, Turn{1.0f, Right}, Turn{2.0f - 0.02f, Right, true}, Turn{2.0f, Still}));
}

}  // namespace
}  // namespace Game
