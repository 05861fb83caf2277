#include "gamedata/music/cabinet_hiscore_rank.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CabinetHiscoreRank, RanksAHolderWithinTheHardestCategoryOfThreeRecords) {
    const struct {
        const char* name;
        int chart;
        int records;
        int rank;
    } holders[] = {
        {"FIRST", 2, 9, 3}, {"TIED", 4, 9, 3},  {"THIRD", 3, 7, 2},   {"FOURTH", 2, 6, 2},
        {"FIFTH", 2, 5, 2}, {"ALSO5", 2, 5, 2}, {"LAST", 2, 3, 1},    {"LAST", 1, 40, 1},
        {"ADV", 1, 4, 6},   {"ADV", 2, 2, 6},   {"ADV2", 1, 3, 5},    {"NOVICE", 0, 3, 9},
        {"TWO", 2, 2, 0},   {"TWO", 0, 2, 0},   {"NOCARD", 2, 50, 0}, {"", 2, 50, 0},
    };
    std::vector<gamedata::CabinetHiscore> hiscores;
    for (const auto& holder : holders)
        hiscores.insert(hiscores.end(), holder.records, {holder.name, holder.chart});

    for (const auto& holder : holders)
        EXPECT_EQ(GetCabinetHiscoreRank(holder.name, hiscores), holder.rank) << holder.name;
    EXPECT_EQ(GetCabinetHiscoreRank("NOBODY", hiscores), 0);
}

TEST(CabinetHiscoreRank, HasMarksForRanksOneToNineOnly) {
    EXPECT_STREQ(GetCabinetHiscoreRankMark(1), "[c:FF7F27]\x81\x9A[/c]");
    EXPECT_STREQ(GetCabinetHiscoreRankMark(9), "[c:7F00FF]***[/c]");
    for (const int rank : {-1, 0, 10})
        EXPECT_STREQ(GetCabinetHiscoreRankMark(rank), "");
}
