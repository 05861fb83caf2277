/*
 * Checks the rank that a name earns by the number of cabinet records it holds, and the marks shown
 * for that rank. The first tests pass a list of records directly; the others boot a small music
 * database, feed a service reply to the hiscore table and ask for the rank from there. The table's
 * count is kept between questions, so the last of these also checks that a changed table is
 * counted afresh.
 */
#include "gamedata/music/cabinet_hiscore_rank.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/registry.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"
#include "tests/support/game_data_fixture.h"

using CabinetHiscoreTable = test::GameDataTest;

// Charts 2 to 4 share the ranks 1 to 3, chart 1 has 4 to 6 and chart 0 has 7 to 9. A holder counts
// only in the hardest category where it has three records: LAST has 40 on chart 1 but is ranked by
// its 3 on chart 2, and so leaves the lead of chart 1 to ADV with 4. TWO reaches three in no
// category and gets 0. NOCARD and the empty name get 0 too, and their 50 records do not take the
// lead from FIRST.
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

    // A name listed on two rows has one rank, so both of its rows must give the same number.
    for (const auto& holder : holders)
        EXPECT_EQ(GetCabinetHiscoreRank(holder.name, hiscores), holder.rank) << holder.name;
    EXPECT_EQ(GetCabinetHiscoreRank("NOBODY", hiscores), 0);
}

// Two marks reach down to the fifth count of the category, and no further.
TEST(CabinetHiscoreRank, TheSecondMarkGoesToTheLeadingFive) {
    const std::vector<std::pair<std::string, int>> holders = {{"A", 8}, {"B", 7}, {"C", 6},
                                                              {"D", 5}, {"E", 4}, {"F", 3}};
    std::vector<gamedata::CabinetHiscore> hiscores;
    for (const auto& [name, records] : holders)
        hiscores.insert(hiscores.end(), records, {name, gamedata::kChartExhaust});
    std::vector<int> ranks;
    for (const auto& [name, records] : holders)
        ranks.push_back(GetCabinetHiscoreRank(name, hiscores));
    // E's 4 is the fifth count and still earns 2, while F's 3 falls to 1.
    EXPECT_EQ(ranks, (std::vector{3, 2, 2, 2, 2, 1}));
}

// The cabinet's own table counts the local record of every chart that has a level, the NOVICE charts among them;
// a record that the service holds for a chart the music does not have counts for nothing.
TEST_F(CabinetHiscoreTable, CountsTheLocalRecordOfEveryChart) {
    BootWithMusics(test::MusicXml(1, "", test::ChartXml("novice", 5) + test::ChartXml("advanced", 9)) +
                   test::MusicXml(2, "", test::ChartXml("novice", 3)) +
                   test::MusicXml(3, "", test::ChartXml("novice", 4)));
    std::string items;
    // The service holds three ADVANCED records for WREN, but only music 1 has that chart. Were all
    // three counted, the rank would be 6 and not 9.
    for (const auto& [music, chart] : {std::pair(1, 0), {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}})
        items += test::Xml("d", {{"id", music}, {"ty", chart}, {"l_nm", "WREN"}, {"l_sc", 900}});
    gamedata::GameData<CMusicHiscoreGameData>().ReadHiscore(Reply(test::Xml({{"sc", items}})));
    EXPECT_EQ(GetCabinetHiscoreRank("WREN"), 9) << "three NOVICE records, and so the lowest category";
    EXPECT_EQ(GetCabinetHiscoreRank("NOBODY"), 0);
}

// A reply's records that name no chart of the table are left out, a name longer than the table keeps is cut, and the
// rest of the reply is read all the same.
TEST_F(CabinetHiscoreTable, ReadsTheRecordsOfAGarbledReplyThatNameAChartAndNoOthers) {
    BootWithMusics(
        test::MusicXml(1, "", test::ChartXml("novice", 5)) + test::MusicXml(2, "", test::ChartXml("novice", 3)) +
        test::MusicXml(3, "", test::ChartXml("novice", 4)) + test::MusicXml(4, "", test::ChartXml("novice", 4)));
    std::string items;
    for (const int music : {1, 2, 3})
        items += test::Xml("d", {{"id", music}, {"ty", 0}, {"l_nm", "WREN"}, {"l_sc", 900}});
    // A chart below or above the range, a negative music id and one far too large. Kept, these
    // would give ROBIN enough records for a rank.
    for (const auto& [music, chart] : {std::pair(1, -1), {1, 99}, {-4, 0}, {1 << 20, 0}})
        items += test::Xml("d", {{"id", music}, {"ty", chart}, {"l_nm", "ROBIN"}, {"l_sc", 950}});
    items += test::Xml("d", {{"ty", 0}, {"l_nm", "ROBIN"}});
    // The name is cut to eight characters, and a score that is no number reads as 0 without
    // costing the record.
    items += test::Xml("d", {{"id", 4}, {"ty", 0}, {"l_nm", "ROBINROBINROBIN"}, {"l_sc", "lots"}});
    auto& table = gamedata::GameData<CMusicHiscoreGameData>();
    EXPECT_TRUE(table.ReadHiscore(Reply(test::Xml({{"sc", items}}))));
    EXPECT_EQ(GetCabinetHiscoreRank("WREN"), 9);
    EXPECT_EQ(GetCabinetHiscoreRank("ROBIN"), 0);
    ASSERT_TRUE(table.GetEntry(1, 0));
    EXPECT_EQ(table.GetEntry(1, 0)->local.name, "WREN");
    EXPECT_EQ(table.GetEntry(1, 0)->local.score, 900u);
    ASSERT_TRUE(table.GetEntry(4, 0));
    EXPECT_EQ(table.GetEntry(4, 0)->local.name, "ROBINROB");
    EXPECT_EQ(table.GetEntry(4, 0)->local.score, 0u);
}

// Counted once: asked again, the rank reads no record and allocates nothing until the table changes.
TEST_F(CabinetHiscoreTable, IsCountedAgainOnlyOnceTheTableHasChanged) {
    BootWithMusics(test::MusicXml(1, "", test::ChartXml("novice", 5)) +
                   test::MusicXml(2, "", test::ChartXml("novice", 3)) +
                   test::MusicXml(3, "", test::ChartXml("novice", 4)));
    const auto holdAll = [](const char* name) {
        std::string items;
        for (const int music : {1, 2, 3})
            items += test::Xml("d", {{"id", music}, {"ty", 0}, {"l_nm", name}, {"l_sc", 900}});
        return test::Xml({{"sc", items}});
    };
    auto& table = gamedata::GameData<CMusicHiscoreGameData>();
    table.ReadHiscore(Reply(holdAll("WREN")));
    // This first question does the counting, so it has to come before the allocations are
    // measured.
    EXPECT_EQ(GetCabinetHiscoreRank("WREN"), 9);

    constexpr std::string_view kCountedAs = "cabinet rank";
    // With the tally switched off the difference below would be 0 whatever happened, and the test
    // would prove nothing.
    ASSERT_TRUE(zel::AreAllocationsCounted());
    const zel::CountingName counted(kCountedAs);
    const std::int64_t before = zel::CountedAllocations(kCountedAs);
    {
        const zel::AllocationsCountedAs asking(counted);
        // Another name is asked for, so what is kept must be the count of the whole table and not
        // just WREN's answer.
        EXPECT_EQ(GetCabinetHiscoreRank("NOBODY"), 0);
    }
    EXPECT_EQ(zel::CountedAllocations(kCountedAs) - before, 0);

    // The new reply gives the same three charts to ROBIN, so a count left over from before would
    // still rank WREN.
    table.ReadHiscore(Reply(holdAll("ROBIN")));
    EXPECT_EQ(GetCabinetHiscoreRank("WREN"), 0);
    EXPECT_EQ(GetCabinetHiscoreRank("ROBIN"), 9);
    table.Reset();
    EXPECT_EQ(GetCabinetHiscoreRank("ROBIN"), 0);
}

TEST(CabinetHiscoreRank, HasMarksForRanksOneToNineOnly) {
    EXPECT_STREQ(GetCabinetHiscoreRankMark(1), "[c:FF7F27]\x81\x9A[/c]");
    EXPECT_STREQ(GetCabinetHiscoreRankMark(9), "[c:7F00FF]***[/c]");
    // An empty string is expected and not a null pointer, which EXPECT_STREQ would tell apart.
    for (const int rank : {-1, 0, 10})
        EXPECT_STREQ(GetCabinetHiscoreRankMark(rank), "");
}
