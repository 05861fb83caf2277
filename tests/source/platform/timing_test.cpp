/*
 * Checks state steps, a stop watch, fades and time stamps against clocks that the tests move
 * themselves, which is why exact numbers can be expected. Window is the state owner: its open
 * state records the runner's counters at each call and asks for a new step, and Run sleeps one
 * frame before each update. The refresh tests sleep for uneven times by hand to make long frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/zel/thread.h"
#include "platform/clock.h"
#include "platform/fade_timeline.h"
#include "platform/state_machine.h"
#include "platform/stop_watch.h"

namespace {

constexpr int kFrameMs = 16;

struct Window {
    enum class Step : unsigned { Opening, Open, Reopened = 7 };
    /// Step, frames in state, milliseconds in state, frames in step, milliseconds in step.
    using Seen = std::array<unsigned, 5>;

    void StateFuncIdle() {}
    void StateFuncClosed() {}
    void StateFuncOpen() {
        seen.push_back({static_cast<unsigned>(runner.GetStep<Step>()), runner.GetFramesInState(), runner.GetMsInState(),
                        runner.GetFramesInStep(), runner.GetMsInStep()});
        // Asked for in frame 1, the step is seen in the next update, with its step counters at
        // zero and the state's counters running on.
        if (runner.GetFramesInState() == 1)
            runner.ChangeStep(Step::Open);
    }

    // The sleep comes before the update, so each update finds 16 ms gone by.
    void Run(int frames, bool advance = true) {
        for (int i = 0; i < frames; ++i) {
            zel_thread_sleep(kFrameMs);
            runner.Update(advance);
        }
    }

    // Declared ahead of the runner, the clock is built before it and destroyed after it.
    zel::SteppedClock clock;
    StateFuncRunner<Window> runner;
    std::vector<Seen> seen;
};

}  // namespace

TEST(StateFuncRunner, TakesRequestsOverInTheNextFrameWithFreshCounters) {
    Window window;
    window.runner.Start(&window, &Window::StateFuncIdle);
    window.Run(3);
    window.runner.ChangeState(&Window::StateFuncOpen);
    // ChangeState only files a request; until the next update the old state is still the current
    // one.
    EXPECT_TRUE(window.runner.Is(&Window::StateFuncIdle));
    EXPECT_FALSE(window.runner.Is(&Window::StateFuncClosed));

    window.Run(4);
    window.runner.ChangeState(&Window::StateFuncOpen, Window::Step::Reopened);
    window.Run(1);
    // The last entry starts at step 7 with all counters at zero: entering the same state again
    // counts as a fresh entry, and its first step can be given.
    EXPECT_EQ(window.seen,
              (std::vector<Window::Seen>{
                  {0, 0, 0, 0, 0}, {0, 1, 16, 1, 16}, {1, 2, 32, 0, 0}, {1, 3, 48, 1, 16}, {7, 0, 0, 0, 0}}));
}

TEST(StateFuncRunner, AnUpdateThatDoesNotAdvanceLeavesItsTimeToTheNextOne) {
    Window window;
    window.runner.Start(&window, &Window::StateFuncOpen);
    window.Run(1);
    window.Run(1, false);
    window.Run(1);
    // The update that does not advance still calls the function, which sees 0 ms. The next one
    // sees both frames' time, 32 ms, but still frame 1.
    EXPECT_EQ(window.seen, (std::vector<Window::Seen>{{0, 0, 0, 0, 0}, {0, 1, 0, 1, 0}, {1, 1, 32, 0, 0}}));

    window.runner.SetEnabled(false);
    window.Run(1);
    EXPECT_EQ(window.seen.size(), 3u);
}

// At 60 Hz a refresh is 16.67 ms: a frame of 50 ms stands for three, and one of 16 for one. A start keeps the count.
TEST(StateFuncRunner, CountsTheRefreshesThatItsFramesStandForWhenAsked) {
    Window window;
    window.runner.CountRefreshes();
    window.runner.Start(&window, &Window::StateFuncOpen);
    std::vector<std::array<std::uint32_t, 3>> seen;
    for (const int frameMs : {16, 50, 16, 40}) {
        zel_thread_sleep(frameMs);
        window.runner.Update();
        seen.push_back({window.runner.GetRefreshesInState(), window.runner.GetRefreshesInStep(),
                        static_cast<std::uint32_t>(window.runner.GetRefreshesOfFrame())});
    }
    // The frame that enters the state counts from 0; 50 ms adds 3, 16 adds 1 and 40, which is 2.4
    // refreshes, adds 2. The step changes in the third frame, so its own count is 0 there and 2 in
    // the fourth.
    EXPECT_EQ(seen, (std::vector<std::array<std::uint32_t, 3>>{{0, 0, 1}, {3, 3, 3}, {4, 0, 1}, {6, 2, 2}}));

    window.runner.Start(&window, &Window::StateFuncIdle);
    window.runner.ChangeState(&Window::StateFuncOpen);
    window.Run(2);
    zel_thread_sleep(100);
    window.runner.Update();
    // Of the two frames of 16 ms the first enters the state at 0 and the second adds 1; 100 ms
    // adds 6.
    EXPECT_EQ(window.runner.GetRefreshesInState(), 1u + 6u);
}

// Frames of 16, 50, 16 and 40 ms take the step to 0, 3, 4 and 6 refreshes: each moment comes in the one frame that
// reaches it or passes it.
TEST(StateFuncRunner, AStepComesToEachMomentInTheOneFrameThatReachesOrPassesIt) {
    Window window;
    window.runner.CountRefreshes();
    // This state asks for no step, so the step's count runs on from the start without a reset.
    window.runner.Start(&window, &Window::StateFuncClosed);
    std::vector<std::array<bool, 3>> seen;
    for (const int frameMs : {16, 50, 16, 40}) {
        zel_thread_sleep(frameMs);
        window.runner.Update();
        seen.push_back(
            {window.runner.IsStepAtRefresh(2), window.runner.IsStepAtRefresh(4), window.runner.IsStepAtRefresh(5)});
    }
    EXPECT_EQ(seen, (std::vector<std::array<bool, 3>>{
                        {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}}));
}

TEST(StopWatch, CountsOnlyWhileRunning) {
    double now = 100.0;
    StopWatch watch([&] { return now; });
    watch.Start();
    // A running watch reads 0.0001 even when no time has passed.
    EXPECT_EQ(watch.GetElapsed(), 0.0001);
    now += 5.0;
    // Starting a running watch must not lose its 5 seconds. The 50 while it is stopped do not
    // count, so the end is 5 + 2 + 0.0001.
    watch.Start();
    watch.Stop();
    now += 50.0;
    watch.Start();
    now += 2.0;
    EXPECT_DOUBLE_EQ(watch.GetElapsed(), 7.0001);
}

TEST(FadeTimeline, RunsLinearlyAndHoldsItsEnd) {
    const zel::SteppedClock clock;
    platform::FadeTimeline out;
    platform::FadeTimeline in;
    // A timeline that was not started counts as finished.
    EXPECT_TRUE(out.IsFinished());
    out.Start(platform::FadeMode::BlackOut, 0.5);
    in.Start(platform::FadeMode::RedIn, 0.5);
    zel_thread_sleep(125);
    // 125 of 500 ms is a quarter: fading out has risen to 0.25 and fading in has fallen from 1 to
    // 0.75.
    EXPECT_NEAR(out.GetColor().alpha, 0.25f, 1e-5f);
    EXPECT_NEAR(in.GetColor().alpha, 0.75f, 1e-5f);
    zel_thread_sleep(374);
    EXPECT_FALSE(out.IsFinished());
    zel_thread_sleep(1);
    EXPECT_TRUE(out.IsFinished());
    EXPECT_EQ(out.GetColor().alpha, 1.0f);

    // A fade of no length stands at its end at once, so the duration must not be divided by
    // blindly.
    in.Start(platform::FadeMode::BlackIn, 0.0);
    EXPECT_EQ(in.GetColor().alpha, 0.0f);
    // White is finished immediately in spite of its 9 seconds, at full alpha.
    in.Start(platform::FadeMode::White, 9.0);
    EXPECT_TRUE(in.IsFinished());
    EXPECT_EQ(in.GetColor().alpha, 1.0f);
}

TEST(Clock, StampsTheLocalTime) {
    const zel::SteppedClock clock;
    // That is 1 minute, 1 second and 7 ms; the stepped clock starts at noon, which gives
    // 12:01'01"007.
    zel_thread_sleep(61'007);
    EXPECT_EQ(GetTimeStampText(), "12:01'01\"007");
    EXPECT_EQ(MakeTimeStampName(), "260115_120101");
    EXPECT_EQ(GetLocalTimeOfDayMs(), 12 * 3'600'000 + 61'007);
}
