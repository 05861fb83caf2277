/*
 * Checks the arena shop from catalogue entries to purchase. Entries become rows, the rows' flags
 * are set from what the player owns, and one choice then drives the total, the announcement and
 * the purchase: the ticked rows when a flag says so, the cursor's row otherwise. Those tests work
 * on plain row vectors over booted game data. The unlock text, chart and scroll helpers are tested
 * without a fixture, and the last two tests run the whole component on its real layouts.
 */
#include <gtest/gtest.h>

#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "platform/text/sjis.h"
#include "scene/station/arena_shop/arena_shop_items.h"
#include "scene/station/arena_shop/arena_station_component.h"
#include "scene/station/arena_shop/arena_station_parts.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/package_stage.h"

namespace {

class ArenaShop : public test::GameDataTest {
protected:
    ArenaShop() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }

    static ArenaCatalogEntry Crew(int catalogId, int crewId, int price) {
        return {catalogId, station::kCatalogItem, price, static_cast<int>(gamedata::ItemType::Crew), crewId, 1};
    }
    // The item type, id and parameter are all 0, so this row has a price but grants nothing.
    static ArenaCatalogEntry System(int catalogId, int price) {
        return {catalogId, station::kCatalogSystem, price, 0, 0, 0};
    }

    // The flags follow what the player owns at the moment of the call, so a test that buys
    // something must build its rows again to see them sold out. Sorting is a separate call.
    std::vector<ArenaShopItem> Rows(std::vector<ArenaCatalogEntry> entries) {
        std::vector<ArenaShopItem> rows = station::BuildArenaShopCatalogue(entries, {});
        for (ArenaShopItem& row : rows)
            station::UpdateArenaShopItemFlags(row);
        return rows;
    }
};

TEST_F(ArenaShop, TickedRowsAddUpAndExactlyEnoughPointsBuyThem) {
    std::vector<ArenaShopItem> rows = Rows({Crew(1, 14, 300), Crew(2, 39, 500)});
    ASSERT_EQ(rows.size(), 2u);
    for (ArenaShopItem& row : rows)
        row.selected = true;
    EXPECT_EQ(station::GetArenaShopTotal(rows, 0, true), 800u);
    PlayerInfo& player = gamedata::GetPlayerInfo();
    // Exactly the total of 300 + 500, so an equal balance is enough. The price also comes off
    // earnedShopPoint, which may go below zero: 100 - 800 gives -700.
    player.shopPoint = 800;
    player.earnedShopPoint = 100;
    EXPECT_EQ(station::PurchaseArenaShopRows(rows, 0, true), 800u);
    EXPECT_EQ(player.shopPoint, 0);
    EXPECT_EQ(player.earnedShopPoint, -700);
    EXPECT_TRUE(gamedata::GetPlayerItems().IsItemOwned(gamedata::ItemType::Crew, 14));

    // Bought rows are sold out and go below what is still for sale.
    std::vector<ArenaShopItem> catalogue = Rows({Crew(1, 14, 300), Crew(2, 39, 500), Crew(3, 3, 200)});
    station::SortArenaShopItems(catalogue);
    EXPECT_EQ(catalogue[0].entry.catalog_id, 3);
    EXPECT_FALSE(catalogue[1].available);
    EXPECT_FALSE(catalogue[2].available);
}

TEST_F(ArenaShop, WithoutTicksOnlyAnAvailableCursorRowCounts) {
    std::vector<ArenaShopItem> rows = Rows({Crew(1, 14, 300), Crew(2, 39, 500)});
    EXPECT_EQ(station::GetArenaShopTotal(rows, 1, false), 500u);
    rows[1].available = false;
    EXPECT_EQ(station::GetArenaShopTotal(rows, 1, false), 0u);
}

// The window that announces a purchase shows the cursor's row, whichever it is, or the first ticked row of its kind
// with the number of them.
TEST_F(ArenaShop, APurchaseAnnouncesTheCursorsRowOrTheFirstTickedOneOfItsKind) {
    std::vector<ArenaShopItem> rows = Rows({Crew(1, 14, 300), Crew(2, 39, 500), Crew(3, 3, 200)});
    int count = -1;
    for (const int cursor : {0, 1, 2}) {
        // The result points into the vector passed in, so it is good only while the vector is not
        // resized or sorted.
        EXPECT_EQ(station::FindChosenArenaShopRow(rows, cursor, false, ArenaShopItemKind::Crew, count), &rows[cursor]);
        EXPECT_EQ(count, 1);
    }
    EXPECT_EQ(station::FindChosenArenaShopRow(rows, 0, false, ArenaShopItemKind::AppealCard, count), nullptr);
    EXPECT_EQ(count, 0);
    rows[1].available = false;
    EXPECT_EQ(station::FindChosenArenaShopRow(rows, 1, false, ArenaShopItemKind::Crew, count), nullptr);
    EXPECT_EQ(count, 0);

    for (ArenaShopItem& row : rows)
        row.selected = true;
    // Row 1 is ticked but no longer available, so the count is 2, not 3.
    EXPECT_EQ(station::FindChosenArenaShopRow(rows, 0, true, ArenaShopItemKind::Crew, count), &rows[0]);
    EXPECT_EQ(count, 2);
    rows[0].selected = false;
    // The cursor still stands on row 0, now unticked, yet the search takes row 2: ticks replace
    // the cursor and do not add to it.
    EXPECT_EQ(station::FindChosenArenaShopRow(rows, 0, true, ArenaShopItemKind::Crew, count), &rows[2]);
    EXPECT_EQ(count, 1);
}

TEST_F(ArenaShop, ARowThatGrantsNothingTakesNoPoints) {
    std::vector<ArenaShopItem> rows = Rows({System(1, 100)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(station::GrantsSomething(rows[0]));
    EXPECT_FALSE(station::ChoiceGrantsSomething(rows, 0, false));
    // 500 points would cover the price of 100, so the missing grant makes the total 0, not the
    // balance.
    gamedata::GetPlayerInfo().shopPoint = 500;
    EXPECT_EQ(station::GetArenaShopTotal(rows, 0, false), 0u);
    EXPECT_EQ(station::PurchaseArenaShopRows(rows, 0, false), 0u);
    EXPECT_EQ(gamedata::GetPlayerInfo().shopPoint, 500);
}

// Ticked or under the cursor, a choice is bought only when something in it gives the player something.
TEST_F(ArenaShop, AChoiceOfOnlyRowsThatGrantNothingIsNoPurchase) {
    // The last row costs nothing but gives a crew, so a price of 0 does not make a choice empty.
    std::vector<ArenaShopItem> rows = Rows({System(1, 100), Crew(2, 14, 300), Crew(3, 39, 0)});
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        std::vector<bool> ticks;
        int cursor;
        bool grants;
    } cases[] = {
        {{}, 0, false},
        {{}, 1, true},
        {{}, 2, true},
        {{true, false, false}, 1, false},
        {{true, true, false}, 0, true},
        {{false, false, true}, 0, true},
    };
    for (const auto& c : cases) {
        // An empty tick list clears the rows and, through the last argument below, lets the cursor
        // decide. Otherwise only the ticks count: {true, false, false} with the cursor on the crew
        // in row 1 still grants nothing.
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].selected = i < c.ticks.size() && c.ticks[i];
        EXPECT_EQ(station::ChoiceGrantsSomething(rows, c.cursor, !c.ticks.empty()), c.grants) << c.cursor;
    }
    rows[1].available = false;
    // Ticks rows 0 and 1: the first grants nothing and the second is sold out. The free crew in
    // row 2 is for sale but not ticked, so it does not count.
    for (ArenaShopItem& row : rows)
        row.selected = &row != &rows[2];
    EXPECT_FALSE(station::ChoiceGrantsSomething(rows, 1, true)) << "a sold-out row ticked before it sold out";
}

TEST_F(ArenaShop, NegativePricesAreLeftOutAndLargeOnesAddUpWithoutWrapping) {
    EXPECT_TRUE(Rows({Crew(1, 14, -300)}).empty());
    // Twice 0x7FFFFFFF is 4294967294, past the range of a signed 32-bit int. The ull keeps the
    // expected product itself from overflowing.
    std::vector<ArenaShopItem> rows = Rows({Crew(1, 14, 0x7FFFFFFF), Crew(2, 39, 0x7FFFFFFF)});
    for (ArenaShopItem& row : rows)
        row.selected = true;
    EXPECT_EQ(station::GetArenaShopTotal(rows, 0, true), 2ull * 0x7FFFFFFF);
}

TEST_F(ArenaShop, ThePeriodReadsInTheRegionsLanguageAndEndsOnItsLastDay) {
    constexpr std::uint32_t kJanuaryTenth = 1768003200, kFebruaryFirst = 1769904000, kJanuaryFirst2027 = 1798761600;
    SetRegion('A');
    // The end is the first moment after the period, so an end at the start of a month reads as the
    // last day of the month before. The end's year is printed only when it differs from the
    // start's.
    EXPECT_EQ(station::FormatArenaShopPeriod(kJanuaryTenth, kFebruaryFirst),
              "[f:12][sz:16][c:C67D29]AP exchange: 2026.01.10 - 01.31");
    EXPECT_EQ(station::FormatArenaShopPeriod(kJanuaryTenth, kJanuaryFirst2027 + 86400),
              "[f:12][sz:16][c:C67D29]AP exchange: 2026.01.10 - 2027.01.01");
    SetRegion('J');
    EXPECT_EQ(station::FormatArenaShopPeriod(kJanuaryTenth, kFebruaryFirst),
              "[f:12][sz:16][c:C67D29]AP交換期間 : 2026.01.10 ～ 01.31"_sjis);
}

TEST(ArenaShopLockInfo, AnUnlockConditionNamesAChartByItsOwnTitleWhereItHasOne) {
    MusicInfoEntry music{};
    music.id = 26;
    music.display_title = "Ledger";
    music.artist_name = "Inkwell";
    // The title and artist expected here are not in the entry, so they are found by the music's id
    // and the chart; chart 0 uses the entry's own fields. rfind from position 0 matches only at
    // the start of the text.
    const std::string own = station::FormatArenaShopRequirement(music, gamedata::kChartFourthTier);
    EXPECT_EQ(own.rfind("Palimpsest (Second Hand) / The Scriptorium [[", 0), 0u) << own;
    EXPECT_TRUE(own.ends_with("][br:10]"));
    const std::string plain = station::FormatArenaShopRequirement(music, 0);
    EXPECT_EQ(plain.rfind("Ledger / Inkwell [[", 0), 0u) << plain;
}

// The jacket read ahead for a row is that of the chart that the row shows, so both follow these.
TEST(ArenaShopMusicRows, ShowTheLevelsOfTheirChartsOnShowUpToFourAndTheJacketOfTheLast) {
    using gamedata::kNoLevel;
    constexpr std::uint32_t kEvery = 0b11111;
    const struct {
        gamedata::PerChart<int> levels;
        bool isMusic;
        std::uint32_t param;
        std::vector<int> charts;
        int jacketChart;
    } cases[] = {
        {{0, 5, 12, 19, kNoLevel}, true, kEvery, {0, 1, 2, 3}, 3},
        {{0, 20, 12, kNoLevel, 7}, true, kEvery, {0, 2, 4}, 4},
        {{3, 4, 5, 6, 7}, true, kEvery, {0, 1, 2, 3}, 3},
        {{3, 4, 5, 6, 7}, true, 0b10110, {1, 2, 4}, 4},
        {{3, 4, 5, 6, 7}, true, 0b00001, {0}, 0},
        {{3, 4, kNoLevel, 6, 7}, true, 0b00100, {}, 0},
        {{3, 4, 5, kNoLevel, kNoLevel}, false, 0, {0, 1, 2}, station::kArenaChartSlots - 1},
    };
    // For music, bit n of the parameter lets chart n through: 0b10110 gives charts 1, 2 and 4. A
    // chart also needs a level, and one at level 20 is left out, as chart 1 in the second case.
    // Five charts are cut to the first four, and with none shown the jacket is chart 0. A row that
    // is not music shows its charts even with a parameter of 0 and takes its jacket from the last
    // slot, not the last chart shown.
    for (const auto& c : cases) {
        MusicInfoEntry music{};
        music.level = c.levels;
        const std::vector<int> charts = station::GetArenaShopShownCharts(music, c.isMusic, c.param);
        EXPECT_EQ(charts, c.charts) << c.param;
        EXPECT_EQ(station::GetArenaShopJacketChart(c.isMusic, charts), c.jacketChart) << c.param;
    }
}

TEST(ArenaShopScroll, AHundredPixelsGlideInAndTheLastFewJump) {
    // The step is the distance times 0.3 with the fraction dropped: 49 * 0.3 = 14.7 moves 14 and
    // leaves 35. From 5 it still moves 1, but from 4 it takes all that is left. A small negative
    // distance jumps as well.
    const int expected[] = {70, 49, 35, 25, 18, 13, 10, 7, 5, 4, 0};
    int distance = 100;
    for (const int left : expected) {
        distance -= station::GetArenaShopScrollStep(distance, 0.3f);
        EXPECT_EQ(distance, left);
    }
    EXPECT_EQ(station::GetArenaShopScrollStep(-3, 0.3f), -3);
}

// The shop with its real layouts.
class ArenaShopRows : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({station::kArenaShopPackage});
    }
};

// Of the rows' names only a music's title scrolls sideways when it is wider than its place.
TEST_F(ArenaShopRows, AMusicsTitleScrollsWhereACrewsNameDoesNot) {
    constexpr int kMusic = 1025;
    const int music = static_cast<int>(gamedata::ItemType::Music), crew = static_cast<int>(gamedata::ItemType::Crew);
    // The catalogue must be in place before the shop is opened and updated, as the rows come from
    // it. 0b10100 puts charts 2 and 4 on offer.
    gamedata::GameData<CArenaInfoGameData>().catalogue = {{1, station::kCatalogItem, 400, music, kMusic, 0b10100},
                                                          {2, station::kCatalogItem, 300, crew, 14, 1}};
    CArenaStationComponent shop;
    ASSERT_TRUE(shop.Initialize());
    shop.Open();
    shop.Update();
    std::map<ArenaShopItemKind, const ArenaShopItem*> rows;
    for (const ArenaShopItem& row : shop.GetRows())
        rows[row.kind] = &row;
    ASSERT_TRUE(rows.contains(ArenaShopItemKind::Music) && rows.contains(ArenaShopItemKind::Crew));
    ASSERT_TRUE(rows[ArenaShopItemKind::Music]->layer);
    const std::optional<qz2d::Marquee> title = rows[ArenaShopItemKind::Music]->mainText.GetMarquee();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->speed, 1);
    EXPECT_EQ(title->pause, 240);
    EXPECT_EQ(title->gap, 50);
    EXPECT_FALSE(rows[ArenaShopItemKind::Crew]->mainText.GetMarquee());
}

// An entry that shows no row still ends the category before it, so the sold-out crews after it stand under a
// header of their own and not in the run of those for sale.
TEST_F(ArenaShopRows, AnEntryWithoutARowClosesTheCategoryBeforeIt) {
    const int crew = static_cast<int>(gamedata::ItemType::Crew);
    const int stamp = static_cast<int>(gamedata::ItemType::ChatStamp);
    gamedata::GameData<CArenaInfoGameData>().catalogue = {{1, station::kCatalogItem, 300, crew, 14, 1},
                                                          {2, station::kCatalogItem, 200, stamp, 1, 0},
                                                          {3, station::kCatalogItem, 500, crew, 39, 1}};
    // Changing the stored items makes both owned before the shop starts: the stamp then yields no
    // row, while crew 39 keeps one as sold out.
    for (const auto& [type, id] : {std::pair{gamedata::ItemType::ChatStamp, 1u}, {gamedata::ItemType::Crew, 39u}}) {
        PlayerItem* owned = gamedata::GetPlayerItems().FindItem(type, id);
        ASSERT_TRUE(owned);
        owned->state = gamedata::ItemState::Opened;
    }
    CArenaStationComponent shop;
    ASSERT_TRUE(shop.Initialize());
    shop.Open();
    shop.Update();
    std::vector<ArenaShopItemKind> kinds;
    for (const ArenaShopItem& row : shop.GetRows())
        kinds.push_back(row.kind);
    using enum ArenaShopItemKind;
    // The two None rows between the crews show that the first run was closed and a second one
    // begun under its own header.
    EXPECT_EQ(kinds, (std::vector{Back, None, Crew, None, None, Crew, None}));
}

}  // namespace
