/*
 * Checks when a stage result offers to play the track again on premium time: the shared clock must
 * have run out and start must be held. The fixture records one finished stage and replaces the
 * loader's job starter, so a retry shows up as a recorded request instead of a real load. Each
 * test first brings the clock to a known age, then makes the offer and looks at the pending flag,
 * the requests and the clock's state.
 */
#include <gtest/gtest.h>

#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/zel/time.h"
#include "scene/result/standard/premium_time_retry.h"
#include "tests/support/game_data_fixture.h"
#include "ui/transition/stage_loading.h"

namespace {

using namespace std::chrono_literals;

class PremiumTimeRetry : public test::GameDataTest {
protected:
    // Reports itself finished at once, so a request needs no stage data behind it.
    struct FinishedJob final : ui::IStageJob {
        bool IsFinished() const override { return true; }
    };

    void SetUp() override {
        Boot();
        StageRecord stage;
        stage.musicId = 87;
        stage.difficulty = 3;
        gamedata::GetStageResults().AddStage(stage);
        loading.SetJobStarter([this](const ui::IStageJob::Request& request) {
            requests.push_back(request);
            return std::make_shared<FinishedJob>();
        });
    }

    // The countdown and the pending flag are shared beyond the fixture; left as they are, they
    // would carry over into the next test.
    void TearDown() override {
        GetSharedCountdown() = {};
        IsPremiumTimeRetryPending() = false;
    }

    /// A clock started with a minute, `spent` later.
    static Countdown& ClockAfter(std::chrono::seconds spent) {
        // Arming again sets a full minute whatever the last case left: 61 seconds later it is used
        // up, 30 seconds later half of it remains.
        Countdown& clock = GetSharedCountdown();
        clock.Arm(60s);
        clock.Resume();
        zel::SleepFor(spent);
        return clock;
    }

    CStageLoading loading;
    std::vector<ui::IStageJob::Request> requests;
};

TEST_F(PremiumTimeRetry, StartHeldPastTheEndPlaysTheTrackAgain) {
    Countdown& clock = ClockAfter(61s);
    scene::OfferPremiumTimeRetry(loading, true);
    EXPECT_TRUE(IsPremiumTimeRetryPending());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].musicId, 87);
    EXPECT_EQ(requests[0].chart, 3);
    EXPECT_FALSE(requests[0].isEventStage);
    EXPECT_EQ(clock.GetState(), Countdown::State::Paused);

    // A stage already loading is kept.
    scene::OfferPremiumTimeRetry(loading, true);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(PremiumTimeRetry, NeitherAReleasedStartNorTimeLeftRetries) {
    const struct {
        std::chrono::seconds spent;
        bool startHeld;
        Countdown::State state;
    } cases[] = {
        {61s, false, Countdown::State::Paused},
        {30s, true, Countdown::State::Running},
        {30s, false, Countdown::State::Running},
    };
    // The cases share one loader and one request list, so a request made by an earlier case would
    // fail the later ones too. The first shows that a clock that has run out is paused even when
    // no retry follows.
    for (const auto& c : cases) {
        const Countdown& clock = ClockAfter(c.spent);
        scene::OfferPremiumTimeRetry(loading, c.startHeld);
        EXPECT_FALSE(IsPremiumTimeRetryPending()) << c.spent.count() << " " << c.startHeld;
        EXPECT_TRUE(requests.empty()) << c.spent.count() << " " << c.startHeld;
        EXPECT_EQ(clock.GetState(), c.state) << c.spent.count() << " " << c.startHeld;
    }
}

}  // namespace
