/*
 * Moves a stepped host clock by known amounts and checks what the game, judge and draw timers and
 * the scroll calculator make of it. The game timer takes in the host clock when it is updated,
 * judge time adds an offset to game time, and draw time follows game time in whole frames, half a
 * frame in.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "framework/frame_time.h"
#include "game/core/context_records.h"
#include "game/core/time/draw_timer.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/judge_timer.h"
#include "game/core/time/scroll.h"
#include "host/zel/time.h"

namespace Game {
namespace {

using namespace std::chrono_literals;

constexpr zel::Duration kFrame = zel::Duration(1s) / 60;
constexpr float kFrameSeconds = 1.0f / 60;

class ClocksTest : public testing::Test {
protected:
    ClocksTest() {
        // So fast that it has no period, like a display that is not set up.
        framework::SetDisplayFramePeriod(2e9);
        draw = MakeDrawTimer(game, hiSpeed, offsets);
        game->Start();
        game->Update();
    }

    void Frame(zel::Duration length = kFrame) {
        zel::SleepFor(length);
        game->Update();
    }

    zel::SteppedClock hostClock;
    std::shared_ptr<HiSpeedParams> hiSpeed = std::make_shared<HiSpeedParams>();
    std::shared_ptr<GameOffsetParams> offsets = std::make_shared<GameOffsetParams>();
    std::shared_ptr<IGameTimer> game = MakeGameTimer();
    std::shared_ptr<IDrawTimer> draw;
};

TEST_F(ClocksTest, GameTimeMovesOnlyInUpdatesAndNeverBelowZero) {
    offsets->judgeOffset = -0.012f;
    Frame(3500ms);
    zel::SleepFor(1s);
    // The second that passed after the last update does not show yet.
    EXPECT_EQ(game->GetTime(), 3.5f);
    EXPECT_FLOAT_EQ(MakeJudgeTimer(game, offsets)->GetTime(), 3.488f);
    game->Stop();
    Frame(1s);
    // The second before Stop() is counted and the one after it is not: 3.5 + 1 = 4.5.
    EXPECT_EQ(game->GetTime(), 4.5f);

    float taken = 0.0f;
    game->AddCallback(this, GameTimerEvent::Shift, [&](float shift) { taken = shift; });
    game->Shift(-100.0f);
    // The callback gets the shift that was really made: from 4.5, a shift of -100 is cut to -4.5.
    EXPECT_EQ(taken, -4.5f);
    EXPECT_EQ(game->GetTime(), 0.0f);
    // The game timer must go on updating after the draw timer that was built on it is gone.
    draw.reset();
    Frame();
    EXPECT_EQ(game->GetTime(), 0.0f);
}

TEST_F(ClocksTest, DrawTimeStepsEvenlyThroughJitterAndStandsWhileStopped) {
    EXPECT_NEAR(draw->GetTime(), kFrameSeconds / 2, 1e-6);
    for (int frame = 1; frame <= 10; ++frame) {
        Frame(frame % 2 ? kFrame + 9ms : kFrame - 9ms);
        EXPECT_NEAR(draw->GetTime(), (frame + 0.5) * kFrameSeconds, 1e-6);
    }
    EXPECT_EQ(draw->GetSyncStatistics().driftFrames, 0U);
    game->Stop();
    Frame();
    EXPECT_NEAR(draw->GetTime(), 10.5 * kFrameSeconds, 1e-6);
}

TEST_F(ClocksTest, DrawTimeCatchesUpInWholeFramesAndWaitsWhenAhead) {
    Frame(kFrame + 110ms);
    // 126.7 ms are 7.6 frames, so draw time goes from 0.5 by seven whole frames to 7.5.
    EXPECT_NEAR(draw->GetTime(), 7.5 * kFrameSeconds, 1e-6);
    Frame();
    for (int frame = 0; frame < 4; ++frame)
        Frame(1ms);
    // Game time is now about 8.84 frames. The first short frame still takes draw time from 8.5 to
    // 9.5, and the other three wait there.
    EXPECT_NEAR(draw->GetTime(), 9.5 * kFrameSeconds, 1e-6);
    Frame();

    const DrawSyncStatistics& drift = draw->GetSyncStatistics();
    EXPECT_EQ(drift.driftEpisodes, 2U);
    // One frame of catching up and three of waiting, with an even frame between them that splits
    // the two episodes.
    EXPECT_EQ(drift.driftFrames, 4U);
    EXPECT_EQ(drift.longestRunFrames, 3U);
}

TEST_F(ClocksTest, TheRangeFollowsTempoOffsetAndSpeed) {
    hiSpeed->multiplier = 2.0f;
    // Draw time starts at half a frame, so this offset puts the visible time at exactly 1 s, which
    // is 960 at tempo 120.
    offsets->visualOffset = 1.0f - kFrameSeconds / 2;
    draw->SetDrawTimingCalculator(std::make_shared<DrawTimingCalculator>(std::vector<TempoSegment>{{0.0f, 120.0f}}));
    const DrawRange range = draw->GetDrawRange()->GetRange();
    EXPECT_FLOAT_EQ(range.current, 960.0f);
    EXPECT_FLOAT_EQ(range.nearEdge, 840.0f);
    EXPECT_FLOAT_EQ(range.farEdge, 2660.0f);
}

TEST(ScrollPosition, StandsStillDuringAStop) {
    const std::vector<TempoSegment> tempos = {{0, 120}, {1, 120, true}, {2, 120}, {3, 60, false, 0.5f}};
    const DrawTimingCalculator scroll(tempos);
    // Tempo 120 scrolls 960 a second. The stop holds 960 from 1 s to 2 s, 3 s gives 1920, and the
    // last second adds 480 at tempo 60, halved by its factor: 2160.
    for (const auto& [time, position] : {std::pair(-1.0f, -960), {1.0f, 960}, {1.5f, 960}, {2.5f, 1440}, {4.0f, 2160}})
        EXPECT_EQ(scroll.ScrollPosition(time), position) << time;
    // With the flag set the result is 2.5 times 480, so the stop takes nothing away.
    EXPECT_EQ(DrawTimingCalculator(tempos, true).ScrollPosition(2.5f), 1200.0f);
    EXPECT_EQ(DrawTimingCalculator({}).ScrollPosition(2.5f), 0.0f);
}

}  // namespace
}  // namespace Game
