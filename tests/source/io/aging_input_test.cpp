#include <gtest/gtest.h>

#include <set>

#include "io/developer_config.h"
#include "qzio/hub/device_hub.h"
#include "tests/support/io_rig.h"

namespace {

/// The wait that music select brings START forward to as its list takes the buttons.
constexpr int kButtonFrames = 360;
constexpr int kLongWait = 500;

using Config = io::DeveloperConfig;
/// The two modes of automatic play, which together make `kAutomaticPlay`, and a bit that means nothing to the aging.
constexpr std::uint32_t kFirstAutomaticMode = 0x1;
constexpr std::uint32_t kSecondAutomaticMode = 0x2;
constexpr std::uint32_t kUnusedBit = 0x8;
static_assert((kFirstAutomaticMode | kSecondAutomaticMode) == Config::kAutomaticPlay);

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
    for (const std::uint32_t mode : {kFirstAutomaticMode, kSecondAutomaticMode, Config::kAutomaticPlay}) {
        Start(mode, kLongWait);
        AgingInput::SetButtonDelay(kButtonFrames, /*randomize=*/true);
        EXPECT_EQ(Aging().GetStartCountdown(), kButtonFrames) << mode;
    }
}

TEST_F(AgingButtonDelay, OtherModesDrawAWaitUpToTheDelay) {
    for (const std::uint32_t mode : {Config::kRandomTiming, kFirstAutomaticMode | Config::kRandomTiming,
                                     Config::kAutomaticPlay | Config::kRandomTiming, kUnusedBit}) {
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
        Start(kFirstAutomaticMode, c.wait, c.aging);
        AgingInput::SetButtonDelay(kButtonFrames, /*randomize=*/true);
        EXPECT_EQ(Aging().GetStartCountdown(), c.wait) << c.wait << " " << c.aging;
    }
}

}  // namespace
