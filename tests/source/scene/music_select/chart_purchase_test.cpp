/*
 * Checks what buying a chart costs, what it unlocks and when it is offered, on one music whose
 * five charts share a catalog entry. The fixture loads that music, gives the player a card and
 * refreshes the catalog and lock flags. Each test then moves the player's block balance or an
 * item's flag and reads the result through the offer, the purchase or the chart flags.
 */
#include <gtest/gtest.h>

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "scene/music_select/chart_flags.h"
#include "scene/music_select/chart_purchase.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

using test::ChartXml;

/// One music whose five charts are sold together, for 100 to 500 blocks each.
class ChartPurchase : public test::MusicSelectTest {
protected:
    ChartPurchase() {
        constexpr int kForSale = 2;
        Start(test::MusicXml(1, test::Xml({{"ascii", "one"}, {"version", 3}, {"orv_ver", 2}}),
                             ChartXml("novice", 1, kForSale, 100) + ChartXml("advanced", 5, kForSale, 200) +
                                 ChartXml("exhaust", 9, kForSale, 300) + ChartXml("orvelle", 12, kForSale, 400) +
                                 ChartXml("maximum", 15, kForSale, 500)));
        gamedata::GetPlayerInfo().hasCard = true;
        Catalog().UpdateUnlocks();
        gamedata::GameData<CMusicRecordGameData>().UpdateAllLockFlags();
    }

    static CCatalogInfoGameData& Catalog() { return gamedata::GameData<CCatalogInfoGameData>(); }
};

TEST_F(ChartPurchase, TheWindowShowsFourRowsButChargesEveryChart) {
    const PurchaseOffer all = MakePurchaseOffer(1, 4);
    // 100 + 200 + 300 + 400 + 500 = 1500. The rows stop at four, so the last one is the level 12
    // chart and the level 15 chart is charged without a row.
    EXPECT_EQ(all.total, 1500);
    ASSERT_EQ(all.rows.size(), 4u);
    EXPECT_EQ(all.rows[3].level, 12);

    const PurchaseOffer lower = MakePurchaseOffer(1, 1);
    EXPECT_EQ(lower.total, 300) << "only the charts at or below the one chosen";
    EXPECT_EQ(lower.rows.size(), 2u);

    // The flag is set straight in the catalog, without a payment; the next offer reads it and
    // drops that chart's 100 from 1500.
    Catalog().FindEntryByItem(1, 0)->items[0].flag = gamedata::UnlockState::Unlocked;
    EXPECT_EQ(MakePurchaseOffer(1, 4).total, 1400) << "a bought chart is not charged again";
}

TEST_F(ChartPurchase, BuyingPaysAndUnlocksEveryChartOfTheEntry) {
    // One block short of the full price: the purchase is refused as a whole, not cut down to the
    // affordable charts.
    gamedata::GetPlayerInfo().gamecoinBlock = 1499;
    EXPECT_FALSE(BuyChart(1, 4));
    gamedata::GetPlayerInfo().gamecoinBlock = 1500;
    ASSERT_TRUE(BuyChart(1, 4));
    EXPECT_EQ(gamedata::GetPlayerInfo().gamecoinBlock, 0u);
    EXPECT_EQ(gamedata::GetPlayerInfo().spentBlocks, 1500);
    const CatalogEntry& entry = *Catalog().FindEntryByItem(1, 4);
    EXPECT_EQ(entry.state, gamedata::CatalogState::Complete);
    for (const CatalogItem& item : entry.items)
        EXPECT_EQ(item.flag, gamedata::UnlockState::Unlocked) << item.chart;
}

TEST_F(ChartPurchase, AChartCanBeInputOnlyWithEnoughBlocks) {
    const ChartSelection chart(1, 2);
    // Chart 2 costs 100 + 200 + 300, since the price includes the charts below it.
    ASSERT_EQ(GetChartFlags(chart).price, 600);
    gamedata::GetPlayerInfo().gamecoinBlock = 600;
    EXPECT_TRUE(GetChartFlags(chart).purchasable);
    gamedata::GetPlayerInfo().gamecoinBlock = 599;
    EXPECT_FALSE(GetChartFlags(chart).purchasable);
    EXPECT_FALSE(GetChartFlags(chart).unlocked);
}

}  // namespace
}  // namespace MusicSelect
