/*
 * Follows a stock change on the goods campaign page from single pieces to the requests that carry
 * it. A row holds the counts and the pending change of one goods, while the shared stock list
 * holds the pieces, and RemovePiece and AddPiece keep the two in step. TakeChanges then packs the
 * changed rows into records, moving a start index on until HasChangesFrom finds nothing more.
 * Sorting, the shown count and two text formats are checked on their own.
 */
#include <gtest/gtest.h>

#include "network/service/trade_requests.h"
#include "scene/test_menu/campaign_page_parts.h"
#include "scene/test_menu/goods_campaign_list_test_menu_scene.h"

namespace {

using Page = CGoodsCampaignListTestMenuScene;

// Builds the row for goods 2 alone. Pieces are matched by goods_id, so the piece of goods 3 in the
// list below stays out of both counts.
Page::Row RowOf(const std::vector<gamedata::FactoryStock>& stock) {
    Page::Row row;
    row.goods.factory_id = 1;
    row.goods.goods_id = 2;
    for (const gamedata::FactoryStock& piece : stock) {
        if (piece.goods_id == 2) {
            ++row.total;
            row.inStock += piece.status == gamedata::FactoryStock::kInStock ? 1 : 0;
        }
    }
    return row;
}

// The status is left at its default, which is in stock. The other goods stands between the two
// pieces, so a change that went by position rather than by goods would hit it.
std::vector<gamedata::FactoryStock> TwoInStockAndAnother() {
    return {{.factory_id = 1, .goods_id = 2}, {.factory_id = 1, .goods_id = 3}, {.factory_id = 1, .goods_id = 2}};
}

TEST(GoodsCampaignStock, RemovingStopsAtTheStockAndAddingFirstPutsRemovedPiecesBack) {
    std::vector<gamedata::FactoryStock> stock = TwoInStockAndAnother();
    Page::Row row = RowOf(stock);
    EXPECT_TRUE(Page::RemovePiece(row, stock, 100));
    EXPECT_TRUE(Page::RemovePiece(row, stock, 100));
    // Both pieces of goods 2 are gone by now, so the third removal is refused and the change stays
    // at -2.
    EXPECT_FALSE(Page::RemovePiece(row, stock, 100));
    EXPECT_EQ(row.change, -2);
    EXPECT_EQ(stock[0].status, Page::kRemoved);
    // The third argument of RemovePiece becomes the removed piece's date.
    EXPECT_EQ(stock[0].get_date, 100u);
    EXPECT_EQ(stock[1].status, gamedata::FactoryStock::kInStock);

    EXPECT_TRUE(Page::AddPiece(row, stock, 0));
    // Of the two removed pieces one is back in stock, so one is left.
    EXPECT_EQ(std::ranges::count(stock, Page::kRemoved, &gamedata::FactoryStock::status), 1);
    EXPECT_TRUE(Page::AddPiece(row, stock, 0));
    EXPECT_TRUE(Page::AddPiece(row, stock, 0));
    // Three additions after two removals give -2 + 3 = 1: two restored pieces and one new one.
    EXPECT_EQ(row.change, 1);
    EXPECT_EQ(std::ranges::count(stock, Page::kRemoved, &gamedata::FactoryStock::status), 0);
    // Restoring a piece also clears the date its removal had set.
    EXPECT_EQ(stock[0].get_date, 0u);
    // An addition is undone before any piece is removed.
    EXPECT_TRUE(Page::RemovePiece(row, stock, 100));
    // The change falls from 1 to 0 with no piece marked as removed, as only the pending addition
    // goes.
    EXPECT_EQ(row.change, 0);
    EXPECT_EQ(std::ranges::count(stock, Page::kRemoved, &gamedata::FactoryStock::status), 0);
}

TEST(GoodsCampaignStock, AGoodsStopsAtFiftyPiecesAndTheAdditionsOfAVisitAtTheirLimit) {
    std::vector<gamedata::FactoryStock> stock = TwoInStockAndAnother();
    Page::Row row = RowOf(stock);
    // The loop ends only when AddPiece refuses, so the limit has to hold for it to stop at all.
    while (Page::AddPiece(row, stock, 0)) {
    }
    EXPECT_EQ(row.total + row.change, Page::kMostPieces);

    Page::Row other = RowOf(stock);
    // The last argument is the number of pieces already added, here at its limit, so a new piece
    // is refused although the row itself has room.
    EXPECT_FALSE(Page::AddPiece(other, stock, Page::kMostAdded));
    // Taking back a removal is still possible then.
    ASSERT_TRUE(Page::RemovePiece(other, stock, 1));
    EXPECT_TRUE(Page::AddPiece(other, stock, Page::kMostAdded));
}

TEST(GoodsCampaignStock, PiecesWithoutAGoodsComeLast) {
    std::vector<gamedata::FactoryStock> stock = {{.goods_id = 0}, {.goods_id = 5}, {.goods_id = -1}, {.goods_id = 2}};
    Page::SortStock(stock);
    EXPECT_EQ(stock[0].goods_id, 2);
    EXPECT_EQ(stock[1].goods_id, 5);
    // Only the sign is checked here; the list below also fixes the order of the pieces without a
    // goods.
    EXPECT_LE(stock[2].goods_id, 0);
    EXPECT_LE(stock[3].goods_id, 0);

    // Goods 1 is listed first; the pieces of one goods, and those without a goods, keep their order.
    stock = {{.goods_id = 5},  {.factory_id = 1, .goods_id = 3}, {.goods_id = 0}, {.goods_id = 1},
             {.goods_id = -1}, {.factory_id = 2, .goods_id = 3}};
    Page::SortStock(stock);
    // Pairs of goods and factory. The factory numbers 1 and 2 tell the two pieces of goods 3
    // apart, which shows that the sort is stable.
    const std::pair<int, std::uint8_t> sorted[] = {{1, 0}, {3, 1}, {3, 2}, {5, 0}, {0, 0}, {-1, 0}};
    for (std::size_t index = 0; index < stock.size(); ++index) {
        EXPECT_EQ(stock[index].goods_id, sorted[index].first) << index;
        EXPECT_EQ(stock[index].factory_id, sorted[index].second) << index;
    }
}

TEST(GoodsCampaignStock, TheListShowsTheStockAfterTheChangeWithTheWaitingPiecesWhenTheyCount) {
    const struct {
        int inStock, change, waiting;
        bool includeReserve;
        int shown;
    } cases[] = {
        {3, -1, 2, true, 4},
        {3, -1, 2, false, 2},
        {3, 2, 0, true, 5},
    };
    // The first case is 3 - 1 + 2 = 4; without the reserve the 2 waiting pieces drop out and 2
    // remain.
    for (const auto& [inStock, change, waiting, includeReserve, shown] : cases) {
        const Page::Row row{.inStock = inStock, .waiting = waiting, .change = change, .includeReserve = includeReserve};
        EXPECT_EQ(Page::ShownStock(row), shown) << inStock << " " << change << " " << waiting << " " << includeReserve;
    }
}

// A request holds 16 goods: the changed goods past them go in a further request, and unchanged ones in none.
TEST(GoodsCampaignStock, ChangesAreSentSixteenGoodsARequestAndOnlyTheChangedOnes) {
    constexpr int kUnchanged = 3;
    std::vector<Page::Row> rows(18);
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        rows[index].goods.factory_id = 1;
        rows[index].goods.goods_id = static_cast<std::uint32_t>(index + 1);
        rows[index].change = index == kUnchanged ? 0 : index % 2 == 0 ? -1 : 2;
    }
    std::size_t from = 0;
    const network::CampaignRecord first = Page::TakeChanges(rows, from);
    // Rows 0 to 16 without row 3 make sixteen changes, so the next request starts at row 17.
    EXPECT_EQ(from, 17u);
    EXPECT_EQ(first.goods[0].goods_id, 1);
    EXPECT_EQ(first.goods[0].num, -1);
    EXPECT_EQ(first.goods[1].num, 2);
    // The skipped row leaves no gap: slot 3 holds row 4, whose goods is 5.
    EXPECT_EQ(first.goods[kUnchanged].goods_id, kUnchanged + 2);
    EXPECT_EQ(first.goods[15].goods_id, 17);
    EXPECT_EQ(first.goods[15].factory_id, 1);
    EXPECT_TRUE(Page::HasChangesFrom(rows, from));

    const network::CampaignRecord second = Page::TakeChanges(rows, from);
    EXPECT_EQ(from, rows.size());
    EXPECT_EQ(second.goods[0].goods_id, 18);
    // A goods_id of 0 marks an unused slot.
    EXPECT_EQ(second.goods[1].goods_id, 0);
    EXPECT_FALSE(Page::HasChangesFrom(rows, from));
    // A start past the end counts as no changes rather than reading beyond the rows.
    EXPECT_FALSE(Page::HasChangesFrom(rows, rows.size() + 1));
    EXPECT_FALSE(Page::HasChangesFrom({Page::Row{}}, 0));
}

TEST(GoodsCampaignStock, CardNumbersFallIntoFourGroups) {
    EXPECT_EQ(test_menu::GroupCardNumber("0123456789ABCDEF"), "0123 4567 89AB CDEF");
    EXPECT_EQ(test_menu::GroupCardNumber(""), "                   ");
    // A reply may carry a shorter one: each group is a field four wide, its characters at its right.
    EXPECT_EQ(test_menu::GroupCardNumber("0123456"), "0123  456          ");
    EXPECT_EQ(test_menu::FormatCampaignTime(0), "1970/01/01 00:00:00");
}

}  // namespace
