#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include "platform/refresh_counter.h"

namespace {

using namespace std::chrono_literals;

class FramePacer : public ::testing::Test {
protected:
    void Limit(std::uint32_t rate) {
        m_pacer.SetRate(rate);
        m_pacer.SetActualRate(rate);
    }

    /// How long a frame with this much work takes.
    zel::Duration Frame(zel::Duration work) {
        const zel::Duration start = zel::Now();
        m_pacer.AdvanceDeadline();
        zel::SleepFor(work);
        m_pacer.WaitBeforePresent();
        m_pacer.WaitForDeadline();
        return zel::Now() - start;
    }

    zel::SteppedClock m_clock;
    CFramePacer m_pacer;
};

TEST_F(FramePacer, HoldsFramesToThePeriodAndPresentsFourMillisecondsEarly) {
    for (const auto& [rate, period] : {std::pair(120000, 8333333ns), std::pair(60000, 16666666ns)}) {
        Limit(rate);
        Frame(1ms);
        EXPECT_EQ(Frame(1ms), period);
        EXPECT_EQ(Frame(7ms), period);
        m_pacer.AdvanceDeadline();
        m_pacer.WaitBeforePresent();
        EXPECT_EQ(m_pacer.Deadline() - zel::Now(), 4ms - 1ns);
    }
}

TEST_F(FramePacer, DoesNotMakeAnOverrunUp) {
    Limit(120000);
    EXPECT_EQ(Frame(100ms), 100ms);
    EXPECT_EQ(Frame(1ms), 8333334ns);
    EXPECT_EQ(Frame(1ms), 8333333ns);
}

TEST_F(FramePacer, SettingTheRateTurnsTheLimiterOff) {
    Limit(60000);
    m_pacer.SetRate(120000);
    const zel::Duration deadline = m_pacer.Deadline();
    EXPECT_EQ(Frame(1ms), 1ms);
    EXPECT_EQ(m_pacer.Deadline(), deadline);
    EXPECT_EQ(m_pacer.FramesPerSecond(), 120);
}

// At 60 Hz a refresh is 16.67 ms. What a late frame takes beyond its refreshes counts towards the next frame; what a
// quick frame leaves of its one refresh does not.
TEST(RefreshCounter, CountsALateFrameAsTheRefreshesItMissed) {
    GetDisplayRefreshRate().SetRate(CFramePacer::kRate60Hz);
    RefreshCounter counter;
    const struct {
        zel::Duration frame;
        int refreshes;
    } frames[] = {{5ms, 1}, {5ms, 1}, {16ms, 1}, {40ms, 2}, {30ms, 2}, {14ms, 1}, {100ms, 6}};
    for (std::size_t i = 0; i < std::size(frames); ++i)
        EXPECT_EQ(counter.Count(frames[i].frame), frames[i].refreshes) << i;
}

}  // namespace
