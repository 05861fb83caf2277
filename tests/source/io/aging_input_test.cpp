#include <gtest/gtest.h>

#include <set>

#include "io/developer_config.h"
#include "qzio/hub/device_hub.h"
#include "tests/support/io_rig.h"

namespace {

/// The wait that music select brings START forward to as its list takes the buttons.
constexpr int kButtonFrames = 360;
constexpr int kLongWait = 500;

/// A cabinet playing by itself in the given aging mode, its next START press `wait` frames away.
class AgingButtonDelay : public testing::Test {
protected:
    void Start(std::uint32_t mode, int wait, bool aging = true) {
        io::GetDeveloperConfig().agingMode = mode;
        Aging().SetEnabled(aging);
        Aging().SetStartCountdown(wait);
    }

    void TearDown() override {
        io::GetDeveloperConfig().agingMode = 0;
        Aging().SetEnabled(false);
    }

    static IO::AgingSimulation& Aging() { return IO::GetDeviceHub().GetAging(); }

    IoRig m_rig;
};

TEST_F(AgingButtonDelay, AnAutomaticPlayWithoutRandomTimingWaitsTheWholeDelay) {
    for (const std::uint32_t mode : {0x1u, 0x2u, 0x3u}) {
        Start(mode, kLongWait);
        AgingInput::SetButtonDelay(kButtonFrames, /*randomize=*/true);
        EXPECT_EQ(Aging().GetStartCountdown(), kButtonFrames) << mode;
    }
}

TEST_F(AgingButtonDelay, OtherModesDrawAWaitUpToTheDelay) {
    for (const std::uint32_t mode : {0x4u, 0x5u, 0x7u, 0x8u}) {
        std::set<int> waits;
        for (int draw = 0; draw < 50; ++draw) {
            Start(mode, kLongWait);
            AgingInput::SetButtonDelay(kButtonFrames, /*randomize=*/true);
            waits.insert(Aging().GetStartCountdown());
        }
        EXPECT_GE(*waits.begin(), 1) << mode;
        EXPECT_LE(*waits.rbegin(), kButtonFrames) << mode;
        EXPECT_GT(waits.size(), 10u) << mode;
    }
}

// A press due sooner keeps its time, and a cabinet that is not aging has no simulated presses to move.
TEST_F(AgingButtonDelay, LeavesASoonerPressAndACabinetThatIsNotAgingAlone) {
    struct Case {
        int wait;
        bool aging;
    };
    for (const Case& c : {Case{kButtonFrames - 1, true}, Case{1, true}, Case{kLongWait, false}}) {
        Start(0x1, c.wait, c.aging);
        AgingInput::SetButtonDelay(kButtonFrames, /*randomize=*/true);
        EXPECT_EQ(Aging().GetStartCountdown(), c.wait) << c.wait << " " << c.aging;
    }
}

}  // namespace
