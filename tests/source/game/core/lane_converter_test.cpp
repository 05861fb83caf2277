/*
 * Checks how chart lanes are dealt to played lanes, for a whole chart by mirror and random, and
 * note by note. Lanes() reads the full mapping for one seed and also checks that it can be turned
 * back. The same seed has to give the same lanes, which is what lets the tests name exact results.
 */
#include "game/core/playback/lane_converter.h"

#include <gmock/gmock.h>

#include <set>

#include "tests/support/made_chart.h"

namespace Game {
namespace {

using testing::ElementsAre;

std::vector<std::int32_t> Lanes(std::uint32_t seed, bool random, bool mirror) {
    LaneConverter converter;
    converter.Setup(seed, random, mirror);
    std::vector<std::int32_t> lanes;
    for (std::int32_t lane = kLaneBtA; lane <= kLaneFxR; ++lane) {
        lanes.push_back(converter.GetLane(0, lane));
        EXPECT_EQ(converter.GetChartLane(0, lanes.back()), lane);
    }
    EXPECT_EQ(converter.IsLaserSwapped(), mirror);
    return lanes;
}

TEST(LaneConverter, Mirrors) {
    // The four BT lanes are reversed among themselves and the two FX lanes swap; the groups do not
    // mix.
    EXPECT_THAT(Lanes(1, false, true), ElementsAre(4, 3, 2, 1, 6, 5));
}

// MT19937's published outputs for seed 5489 are 3499211612, 581869302, 3890346734, 3586334585 and 545404204. Modulo
// 4, 3, 2, 1 and 2 they are all 0: the identity. After 4161255391 for the last FX lane come 3922919429 (1 modulo 4),
// 949333985 (2 modulo 3) and 2715962298 (0 modulo 2).
TEST(LaneConverter, DrawsAgainWhenRandomLeavesEveryLaneInPlace) {
    // The second round picks from the lanes left over: index 1 of 1, 2, 3, 4 is 2, index 2 of 1,
    // 3, 4 is 4, index 0 of 1, 3 is 1, and 3 remains.
    EXPECT_THAT(Lanes(5489, true, false), ElementsAre(2, 4, 1, 3, 6, 5));
    // Mirror works on the random result: each BT lane becomes 5 minus itself, so 2, 4, 1, 3 turns
    // into 3, 1, 4, 2.
    EXPECT_THAT(Lanes(5489, true, true), ElementsAre(3, 1, 4, 2, 5, 6));
}

TEST(LaneConverter, RandomGivesEveryArrangementButTheIdentity) {
    std::set<std::vector<std::int32_t>> seen;
    for (std::uint32_t seed = 0; seed < 2000; ++seed)
        seen.insert(Lanes(seed, true, false));
    // 24 orders of BT times 2 of FX, less the identity, make 47.
    EXPECT_EQ(seen.size(), 4U * 3 * 2 * 2 - 1);
    EXPECT_FALSE(seen.contains({1, 2, 3, 4, 5, 6}));
}

TEST(LaneConverter, PerNoteUsesAllSixLanesWithoutACollision) {
    test::MadeChart chart;
    chart.AddHold(1.0f, 2.0f, kLaneFxL);
    chart.AddHold(1.2f, 1.8f, kLaneFxR);
    // At 1.5 s both holds and all four chips sound together, so each of the six lanes is needed
    // once.
    chart.AddChips(4, 1.5f, 0.0f);
    chart.AddLaser({{1.0f, 0.0f}, {2.0f, 1.0f}}, kSideLeft);
    chart.AddLaser({{2.0f, 1.0f}, {3.0f, 0.0f}}, kSideRight);

    std::set<std::int32_t> lanesOfFirstChip;
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        LaneConverter converter;
        LaneConverter other;
        converter.SetupPerNote(&chart, seed, false);
        other.SetupPerNote(&chart, seed, false);

        std::set<std::int32_t> used;
        for (const ObjectId id : {0, 1, 2, 3, kFirstLongNoteId, kFirstLongNoteId + 1}) {
            // Here the note's id picks the lane; the 0 stands in the place of a chart lane.
            used.insert(converter.GetLane(id, 0));
            EXPECT_EQ(converter.GetLane(id, 0), other.GetLane(id, 0));
        }
        EXPECT_THAT(used, ElementsAre(1, 2, 3, 4, 5, 6));
        EXPECT_EQ(converter.GetChartLane(kFirstLongNoteId, converter.GetLane(kFirstLongNoteId, 0)), kLaneFxL);
        lanesOfFirstChip.insert(converter.GetLane(0, 0));

        const std::int32_t side = converter.GetSide(kFirstTumamiId, kSideLeft);
        // The first laser ends at the moment the second begins, so they must not share a side: if
        // one changes over, so does the other.
        EXPECT_NE(side, converter.GetSide(kFirstTumamiId + 1, kSideRight));
        EXPECT_EQ(converter.IsLaserSwapped(kFirstTumamiId), side == kSideRight);
        // Asked without an id, the converter reports no swap, even for seeds that swap single
        // lasers.
        EXPECT_FALSE(converter.IsLaserSwapped());
    }
    // A BT chip can land on FX lanes too.
    EXPECT_EQ(lanesOfFirstChip.size(), 6U);
}

}  // namespace
}  // namespace Game
