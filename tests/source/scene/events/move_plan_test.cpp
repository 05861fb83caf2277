/*
 * Checks that BuildMovePlan cuts a walk into segments at reward squares and at the goal, and that
 * the call itself commits the walk: saved square, goal count and granted items have changed once
 * it returns. Most tests set up a PawAdvMapProgress, plan a walk, compare the segments and read
 * the saved state back. A segment reads as square, moves left, lap, squares to walk, reward, and a
 * flag set on reward stops.
 */
#include <gtest/gtest.h>

#include "gamedata/adventure/map_progress.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/service/extend_game_data.h"
#include "scene/events/walk/move_plan.h"
#include "tests/support/game_data_fixture.h"

// The walk's plan over the data set's maps, and what it commits.

namespace {

using namespace PawletAdventure;
using namespace PawletAdventure::TotalResult;
using Segments = std::vector<PawAdvMoveSegment>;

constexpr int kWaltz = 1025;

class MovePlan : public test::GameDataTest {
protected:
    MovePlan() : GameDataTest(test::Sandbox::Data::Built) {
        Boot();
        gamedata::GetPlayerInfo().hasCard = true;
        gamedata::GameData<CExtendGameData>().ReadExtend(Reply(test::Xml(
            {{"extend", test::Xml("info", {{"extend_type", 20}, {"param_num_2", 1}, {"param_str_1", "1,2,3"}})}})));
        BuildActiveMaps();
    }

    // `charts` is a bit mask: 1 is chart 0 and 2 is chart 1, so the two grants of the first test
    // add up to 0x3.
    static PawAdvGrantedReward Track(int music, std::uint32_t charts) {
        return {static_cast<std::uint32_t>(gamedata::ItemType::Music), static_cast<std::uint32_t>(music), charts};
    }
    static Segments ToVector(const PawAdvMovePlan& plan) { return {plan.begin(), plan.end()}; }
};

TEST_F(MovePlan, StopsOnEachRewardAndCommitsTheWalkAsItIsPlanned) {
    PawAdvMapProgress map(2);
    const Segments plan = ToVector(BuildMovePlan(map, 0, 25));
    // Ten squares reach 10 with 15 moves left, the reward there gets its own segment of zero
    // squares, ten more reach 20, and the last five end on 25. A reward stop costs no moves, so
    // the moves left repeat after it.
    const Segments expected{{0, 25, 0, 10, {}, false},
                            {10, 15, 0, 0, Track(kWaltz, 1), true},
                            {10, 15, 0, 10, {}, false},
                            {20, 5, 0, 0, Track(kWaltz, 2), true},
                            {20, 5, 0, 5, {}, false}};
    EXPECT_EQ(plan, expected);
    EXPECT_EQ(GetMapPosition(2), 25);
    EXPECT_EQ(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::Music, kWaltz) & 0x3u, 0x3u)
        << "charts 0 and 1 are given";
    EXPECT_EQ(ToVector(BuildMovePlan(map, 25, 0)), (Segments{{25, 0, 0, 0, {}, false}})) << "no moves, no change";
    EXPECT_EQ(GetMapPosition(2), 25);
}

TEST_F(MovePlan, AnOwnedRewardStopsTheWalkButAnnouncesNothing) {
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Music, kWaltz, 1);
    PawAdvMapProgress map(2);
    const Segments plan = ToVector(BuildMovePlan(map, 0, 12));
    // Square 10 still splits the walk into 10 and 2, but the reward segment is missing because
    // chart 0 was granted beforehand.
    EXPECT_EQ(plan, (Segments{{0, 12, 0, 10, {}, false}, {10, 2, 0, 2, {}, false}}));
    EXPECT_EQ(GetMapPosition(2), 12);
}

TEST_F(MovePlan, TheGoalOfAMapThatCannotLapKeepsTheMovesLeft) {
    PawAdvMapProgress map(2);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(2), 45);
    const Segments plan = ToVector(BuildMovePlan(map, 45, 10));
    ASSERT_FALSE(plan.empty());
    // Only five squares remain from 45 to 50, so the last segment stands on the goal with 10 - 5 =
    // 5 moves unspent.
    EXPECT_EQ(plan.back(), (PawAdvMoveSegment{50, 5, 0, 0, {}, false}));
    EXPECT_EQ(GetMapPosition(2), 50);
    EXPECT_EQ(GetMapGoalCount(2), 1);
    EXPECT_EQ(ToVector(BuildMovePlan(map, 80, 0)).front().square, 0) << "a start beyond the goal is the start";
}

TEST_F(MovePlan, TheLongLoopWalksOnFromTheStartAfterItsGoal) {
    PawAdvMapProgress map(kLongLoopMap);
    const int goal = map.GetGoalMasu();
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(kLongLoopMap), goal - 2);
    // Two moves reach the goal and the other three go on from square 0 with the lap raised to 1.
    // Passing from the goal to the start costs no move: 2 + 3 = 5.
    const Segments plan = ToVector(BuildMovePlan(map, goal - 2, 5));
    // The achievement of the first lap is no item of this player's, so it gives nothing.
    EXPECT_EQ(plan, (Segments{{goal - 2, 5, 0, 2, {}, false}, {0, 3, 1, 3, {}, false}}));
    EXPECT_EQ(GetMapGoalCount(kLongLoopMap), 1);
    EXPECT_EQ(GetMapPosition(kLongLoopMap), 3);
    EXPECT_EQ(map.CollectRewards(goal, 1).size(), 1u) << "only the second lap's";
}

TEST_F(MovePlan, TheNextRewardIsTheFirstAboveTheSquareOnTheLap) {
    const std::vector<std::uint32_t> items{MasuReward::kItemCategory};
    PawAdvMapProgress map(2);
    const auto next = map.FindNextRewards(10, 0, items);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->square, 20) << "the square itself is not above it";
    ASSERT_EQ(next->rewards.size(), 1u);
    EXPECT_EQ(next->rewards.front().item.param, 2u);
    EXPECT_FALSE(map.FindNextRewards(50, 0, items)) << "nothing after the goal's";
    EXPECT_EQ(WalkStartSquare(map, 60), 0);
    EXPECT_EQ(WalkStartSquare(map, 50), 50);

    PawAdvMapProgress loop(kLongLoopMap);
    const int goal = loop.GetGoalMasu();
    // Laps count from 0, so 3 is the fourth.
    const auto fourthLap = loop.FindNextRewards(goal - 1, 3, items);
    ASSERT_TRUE(fourthLap);
    EXPECT_EQ(fourthLap->square, goal);
    ASSERT_EQ(fourthLap->rewards.size(), 1u) << "only the lap's own";
    EXPECT_EQ(fourthLap->rewards.front().item.id, 777);
}

}  // namespace
