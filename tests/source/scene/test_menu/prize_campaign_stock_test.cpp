/*
 * Covers the prize campaign's stock list and the confirmation of a card's prize. The list page
 * limits the pending change and turns the sent winners plus that change into display records. The
 * confirm page finds a card's entry, derives the result from its state, and makes an exchange
 * record only for a prize that may be handed over. Both pages read the same winner states.
 */
#include <gtest/gtest.h>

#include "gamedata/service/common_game_data.h"
#include "network/service/trade_requests.h"
#include "scene/test_menu/velmor_campaign_confirm_test_menu_scene.h"
#include "scene/test_menu/velmor_campaign_list_test_menu_scene.h"

namespace {

using Page = CVelmorCampaignListTestMenuScene;
using Winner = gamedata::CampaignWinner;

TEST(PrizeCampaignStock, TheChangeRemovesNoMoreThanIsInStockAndAddsUpToAHundred) {
    // Two prizes are in stock, so the change cannot go below -2.
    EXPECT_EQ(Page::StepChange(-2, -1, 2, 5), -2);
    EXPECT_EQ(Page::StepChange(0, -1, 2, 5), -1);
    // The last argument counts towards the hundred: 95 + 5 is full, while 94 still has room for
    // one.
    EXPECT_EQ(Page::StepChange(95, 1, 2, 5), 95);
    EXPECT_EQ(Page::StepChange(94, 1, 2, 5), 95);
}

TEST(PrizeCampaignStock, AddedPrizesFollowAsPlaceholdersAndAnUnknownStateIsInvalid) {
    const std::vector<Winner> winners = {{.entry_id = 1, .state = Winner::kWon, .cardNumber = "E004000000000001"},
                                         {.entry_id = 2, .state = 9}};
    const std::vector<Page::Record> added = Page::BuildRecords(winners, 2);
    // Two winners and a change of 2 give four records, the added ones last.
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0].state, Winner::kWon);
    EXPECT_FALSE(added[0].invalid);
    // State 9 is unknown, so the record is both shown as invalid and flagged.
    EXPECT_EQ(added[1].state, Winner::kInvalid);
    EXPECT_TRUE(added[1].invalid);
    EXPECT_TRUE(added[3].added);
    EXPECT_EQ(added[3].cardNumber, "0000000000000000");
    // A negative change shortens the list from 2 to 1, and one larger than the list empties it.
    EXPECT_EQ(Page::BuildRecords(winners, -1).size(), 1u);
    EXPECT_TRUE(Page::BuildRecords(winners, -5).empty());
}

// A state past the known four would read past the page's texts, so it shows as invalid; the last known one is
// itself invalid but was sent so, and is not flagged.
TEST(PrizeCampaignStock, AStateIsKeptUpToTheLastKnownOneAndFlaggedPastIt) {
    const struct {
        std::uint32_t sent;
        std::uint32_t shown;
        bool flagged;
    } cases[] = {
        {Winner::kExchanged, Winner::kExchanged, false},
        {Winner::kInvalid, Winner::kInvalid, false},
        {Winner::kInvalid + 1, Winner::kInvalid, true},
    };
    for (const auto& [sent, shown, flagged] : cases) {
        const std::vector<Page::Record> records = Page::BuildRecords({{.entry_id = 1, .state = sent}}, 0);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].state, shown) << sent;
        EXPECT_EQ(records[0].invalid, flagged) << sent;
    }
}

TEST(PrizeCampaignConfirm, TheCardsFirstDrawnPrizeDecides) {
    using Confirm = CVelmorCampaignConfirmTestMenuScene;
    const std::vector<Winner> winners = {{.entry_id = 1, .state = Winner::kInLottery, .refid = "R1"},
                                         {.entry_id = 2, .state = Winner::kExchanged, .refid = "R1"},
                                         {.entry_id = 3, .state = Winner::kWon, .refid = "R1"},
                                         {.entry_id = 4, .state = Winner::kWon, .refid = "R2"}};
    // Entry 1 is still in the lottery and is passed over. Entry 2 comes next and decides, although
    // entry 3 of the same card is won and not yet exchanged.
    EXPECT_EQ(Confirm::FindEntry(winners, "R1")->entry_id, 2u);
    EXPECT_EQ(Confirm::ResultOf(Confirm::FindEntry(winners, "R1")), Confirm::WinResult::Exchanged);
    EXPECT_EQ(Confirm::ResultOf(Confirm::FindEntry(winners, "R2")), Confirm::WinResult::Won);
    // No entry matches R3, and ResultOf takes the resulting null pointer as not won.
    EXPECT_EQ(Confirm::ResultOf(Confirm::FindEntry(winners, "R3")), Confirm::WinResult::NotWon);
    EXPECT_EQ(Confirm::FindEntry(winners, ""), nullptr);
    const Winner unknown{.state = 7};
    // A state that is not known falls to PastDeadline, so it can never show as a win.
    EXPECT_EQ(Confirm::ResultOf(&unknown), Confirm::WinResult::PastDeadline);
}

// Only a prize won and not handed over yet is recorded as exchanged, or one prize could be handed over twice.
TEST(PrizeCampaignConfirm, OnlyAPrizeWonAndNotHandedOverIsExchanged) {
    using Confirm = CVelmorCampaignConfirmTestMenuScene;
    // A card without an entry reaches ExchangeOf as null and gives no record.
    EXPECT_FALSE(Confirm::ExchangeOf(nullptr));
    for (const std::uint32_t state : {Winner::kInLottery, Winner::kExchanged, Winner::kInvalid}) {
        const Winner entry{.state = state};
        EXPECT_FALSE(Confirm::ExchangeOf(&entry)) << state;
    }
    const Winner won{.entry_id = 7, .state = Winner::kWon};
    const std::optional<network::CampaignRecord> record = Confirm::ExchangeOf(&won);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, 7);
    // The record carries the old state as well as the new one, so both sides of the change are
    // sent.
    EXPECT_EQ(record->before, static_cast<std::int32_t>(Winner::kWon));
    EXPECT_EQ(record->after, static_cast<std::int32_t>(Winner::kExchanged));
}

}  // namespace
