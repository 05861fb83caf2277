/*
 * Runs the polling of the matching targets by hand: one update queues the request, a reply is
 * written into it, and the next update takes over the musics and the wait. The wait is counted in
 * updates, 120 to a second.
 */
#include "scene/music_select/matching_target_list.h"

#include <gtest/gtest.h>

#include <limits>

#include "network/service/request_core.h"
#include "network/service/trade_requests.h"
#include "tests/support/game_data_fixture.h"

namespace MusicSelectComponent {
namespace {

class MatchingTargets : public test::GameDataTest {
protected:
    // The list is a single shared instance, so it is destroyed here to keep its targets out of the
    // next test.
    ~MatchingTargets() override { CMusicMatchingTargetList::DestroyInstance(); }

    /// The request's first update queues it; the reply is laid in before the second.
    static void Reply(CMusicMatchingTargetList& list, std::uint32_t interval, std::vector<std::uint32_t> musics) {
        list.Update();
        auto& lounge = network::GetServiceRequest<COrbServGameLounge>();
        lounge.reply = {interval, std::move(musics)};
        lounge.SetStatus(gamedata::ServiceRequestStatus::Succeeded);
        list.Update();
    }
};

TEST_F(MatchingTargets, KeepsTheRepliedMusicsAndWaitsAtLeastASecond) {
    Boot();
    CMusicMatchingTargetList& list = CMusicMatchingTargetList::GetInstance();
    EXPECT_TRUE(list.GetTargets().empty());
    list.StartPolling(true);
    Reply(list, 0, {0, 87, 0, 90});
    // Zeros in the reply are dropped, and the interval of 0 is raised to one second.
    EXPECT_EQ(list.GetTargets(), (std::vector<std::uint32_t>{87, 90}));
    EXPECT_EQ(list.GetWait(), 120u);

    // Asking for the instance again gives an empty list; the targets 87 and 90 are not carried
    // over.
    CMusicMatchingTargetList& again = CMusicMatchingTargetList::GetInstance();
    EXPECT_TRUE(again.GetTargets().empty());
    again.StartPolling(true);
    Reply(again, std::numeric_limits<std::uint32_t>::max(), {87});
    // The interval is capped before it is multiplied, so the wait ends at 4294967280 and does not
    // wrap round.
    EXPECT_EQ(again.GetWait(), std::numeric_limits<std::uint32_t>::max() / 120 * 120);
}

TEST_F(MatchingTargets, RetriesAFailedPollAfter1200UpdatesAndKeepsTheList) {
    Boot();
    CMusicMatchingTargetList& list = CMusicMatchingTargetList::GetInstance();
    list.StartPolling(true);
    Reply(list, 1, {87});
    // The interval of 1 means 120 updates; 130 are enough to get the next poll under way before it
    // is made to fail.
    for (int i = 0; i < 130; ++i)
        list.Update();
    auto& lounge = network::GetServiceRequest<COrbServGameLounge>();
    lounge.SetStatus(gamedata::ServiceRequestStatus::Failed);
    list.Update();
    list.Update();
    EXPECT_EQ(list.GetWait(), 1200u);
    EXPECT_EQ(list.GetTargets(), (std::vector<std::uint32_t>{87}));
}

}  // namespace
}  // namespace MusicSelectComponent
