/*
 * Checks stage results from sorting to places to gauge. Results are sorted first, and the
 * placements are then worked out from that sorted list.
 */
#include "scene/sub_monitor/arena_result_page.h"

#include <gtest/gtest.h>

namespace {

StageResult Scored(int slot, int score, int exScore = 0) {
    return {.slot = slot, .score = score, .exScore = exScore};
}

TEST(ArenaResultPage, RanksByScoreAndLetsTiesShareAPlace) {
    const std::vector<StageResult> sorted = SortStageResults(
        {Scored(0, 9'000'000), Scored(1, 9'500'000), Scored(2, 9'500'000), Scored(3, 8'000'000)}, false);
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0].slot, 1) << "equal ones keep their order";
    EXPECT_EQ(sorted[1].slot, 2);
    // Places count from 0 and a tie uses up the places it covers: two share 0, so the next is 2.
    EXPECT_EQ(scene::GetStagePlacements(sorted, false), (std::vector<int>{0, 0, 2, 3}));

    const std::vector<StageResult> byEx =
        SortStageResults({Scored(0, 9'900'000, 100), Scored(1, 9'000'000, 300)}, true);
    EXPECT_EQ(byEx[0].slot, 1);
}

TEST(ArenaResultPage, FillsTheGaugeOverTheLastMillionAndAHalf) {
    constexpr int kFull = 10'000'000;
    // The gauge starts at 8,500,000, so 9,500,000 fills 1,000,000 of 1,500,000, and 8,000,000 is
    // held at 0.
    EXPECT_FLOAT_EQ(scene::GetArenaGaugeFill(Scored(0, 9'500'000), kFull, false), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(scene::GetArenaGaugeFill(Scored(0, 9'250'000), kFull, false), 0.5f);
    EXPECT_FLOAT_EQ(scene::GetArenaGaugeFill(Scored(0, 8'000'000), kFull, false), 0.0f);
    EXPECT_FLOAT_EQ(scene::GetArenaGaugeFill(Scored(0, kFull), kFull, false), 1.0f);
    // An EX score fills from zero instead: 150 of 300 is half.
    EXPECT_FLOAT_EQ(scene::GetArenaGaugeFill(Scored(0, 0, 150), 300, true), 0.5f);
}

}  // namespace
