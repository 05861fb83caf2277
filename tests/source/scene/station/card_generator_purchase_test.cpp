/*
 * Checks a card purchase from the draw to what follows it. DrawGeneratorCards picks the batch from
 * the generator's rates, the player's cards and the cards already drawn in the visit. Other
 * helpers count each printed card, find the crews and appeal cards it brings, and decide how many
 * purchases are left. The draw tests need the booted fixture with its own three-card catalogue and
 * a seeded random engine; the purchase tests run on values and lookups passed in.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <span>
#include <string>

#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/generator/generator_type_info.h"
#include "gamedata/player/player_items.h"
#include "platform/math/random.h"
#include "scene/station/card_generator/generator_draw.h"
#include "scene/station/card_generator/result_generator_get.h"
#include "tests/support/game_data_fixture.h"

namespace {

using station::GeneratorPrizeCard;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

/// Cards 1 to `count`, all of rarity 1, which the rates always give.
GeneratorTypeInfo MakeGenerator(int count, gamedata::GeneratorDrawMode mode) {
    GeneratorTypeInfo entry;
    entry.id = 1;
    entry.drawMode = mode;
    for (int id = 1; id <= count; ++id)
        entry.cards.push_back({.id = id, .rarity = 1, .weight = 1});
    // Only rarity 1 is given a rate, so a card changed to another rarity no longer comes up by the
    // rates. The full gauge test uses this to make card 1 the only ordinary draw.
    entry.probabilities[1] = GeneratorTypeInfo::kCertainty;
    return entry;
}

class CardGeneratorDraw : public test::GameDataTest {
protected:
    CardGeneratorDraw() {
        std::string cards;
        for (int id = 1; id <= 3; ++id)
            cards +=
                "<card id='" + std::to_string(id) + "'>" + test::Xml("info", {{"rarity", 1}, {"valid", 1}}) + "</card>";
        // The catalogue has to be in the sandbox before Boot reads it. The fixed seed makes the
        // draws run the same way each time.
        sandbox.Put("/data/others/zedizoz_card.xml", test::Xml({{"zedizoz_card_data", cards}}));
        Boot();
        GetRandomEngine().Seed(1);
    }
};

TEST_F(CardGeneratorDraw, ANoneOrEmptyBatchAndAGeneratorWithoutCardsPrintTheFallbackCard) {
    const GeneratorTypeInfo generator = MakeGenerator(3, gamedata::GeneratorDrawMode::Plain);
    EXPECT_THAT(station::DrawGeneratorCards(&generator, 0, true, {}), ElementsAre());
    EXPECT_THAT(station::DrawGeneratorCards(&generator, -1, false, {}), ElementsAre());
    // Card 2 is the fallback, once for each card asked for. It repeats even for a distinct
    // generator, which has no cards to choose among here.
    EXPECT_THAT(station::DrawGeneratorCards(nullptr, 2, false, {}), ElementsAre(2, 2));
    const GeneratorTypeInfo empty = MakeGenerator(0, gamedata::GeneratorDrawMode::Distinct);
    EXPECT_THAT(station::DrawGeneratorCards(&empty, 3, true, {}), ElementsAre(2, 2, 2));
}

// A distinct generator repeats no card of the batch nor one drawn before in the visit; a plain one may.
TEST_F(CardGeneratorDraw, ADistinctGeneratorRepeatsNoCardOfTheBatchOrTheVisit) {
    const GeneratorTypeInfo distinct = MakeGenerator(3, gamedata::GeneratorDrawMode::Distinct);
    const GeneratorTypeInfo plain = MakeGenerator(3, gamedata::GeneratorDrawMode::Plain);
    // Three plain draws from three equally weighted cards repeat one in 21 of 27 cases, so 20
    // tries without a repeat are next to impossible.
    constexpr int kTries = 20;
    bool plainRepeated = false;
    for (int i = 0; i < kTries; ++i) {
        EXPECT_THAT(station::DrawGeneratorCards(&distinct, 3, false, {}), UnorderedElementsAre(1, 2, 3));
        // Card 2 was drawn earlier in the visit, which leaves exactly the two cards asked for.
        EXPECT_THAT(station::DrawGeneratorCards(&distinct, 2, false, std::vector{2}), UnorderedElementsAre(1, 3));
        const std::vector<int> cards = station::DrawGeneratorCards(&plain, 3, false, {});
        plainRepeated |= cards[0] == cards[1] || cards[1] == cards[2] || cards[0] == cards[2];
    }
    EXPECT_TRUE(plainRepeated);
}

// The rates give card 1 only, which the player holds: a full gauge makes the first card one the player lacks, and
// only the first.
TEST_F(CardGeneratorDraw, AFullGaugeMakesTheFirstCardOneThePlayerLacks) {
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::ZedizozCard, 1, 1);
    GeneratorTypeInfo generator = MakeGenerator(3, gamedata::GeneratorDrawMode::Plain);
    // The list counts from 0, so index 1 is card 2 and index 2 is card 3.
    generator.cards[1].rarity = 2;
    generator.cards[2].rarity = 2;
    const std::vector<int> cards = station::DrawGeneratorCards(&generator, 3, true, {});
    ASSERT_EQ(cards.size(), 3u);
    // The guarantee goes past the rates to reach card 2 or 3. The other two cards follow the rates
    // again and may be ones already held.
    EXPECT_NE(cards[0], 1);
    EXPECT_THAT(std::span(cards).subspan(1), ElementsAre(1, 1));
    EXPECT_THAT(station::DrawGeneratorCards(&generator, 3, false, {}), ElementsAre(1, 1, 1));
}

// Card 1 is held; card 2 was never received; card 3 is opened with none left; card 9 is not in the catalogue.
TEST_F(CardGeneratorDraw, APrintedCardIsHeldWhenReceivedWithOneOrMore) {
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::ZedizozCard, 1, 1);
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::ZedizozCard, 3, 0);
    PlayerItem* unreceived = gamedata::GetPlayerItems().FindItem(gamedata::ItemType::ZedizozCard, 2);
    ASSERT_NE(unreceived, nullptr);
    // Only the count is set and the state is left alone, which shows that a count of 1 does not by
    // itself make a card held.
    unreceived->param = 1;
    EXPECT_TRUE(station::IsPrintedCardHeld(1));
    EXPECT_FALSE(station::IsPrintedCardHeld(2));
    EXPECT_FALSE(station::IsPrintedCardHeld(3));
    EXPECT_FALSE(station::IsPrintedCardHeld(9));
}

// A printed card that was never received or only received counts from none, shown new; an opened one counts on.
TEST_F(CardGeneratorDraw, APrintedCardNotYetOpenedIsOpenedWithTheOnePrinted) {
    using enum gamedata::ItemState;
    const struct {
        gamedata::ItemState state;
        std::uint32_t param;
        bool isNew;
        std::uint32_t after;
    } cases[] = {{None, 0, true, 1}, {None, 2, true, 1}, {Received, 3, true, 1}, {Opened, 2, false, 3}};
    // A count left on an item that was not opened is dropped, not added to: Received with 3
    // becomes 1, while Opened with 2 becomes 3. The item is marked changed in each case.
    for (const auto& c : cases) {
        PlayerItem card{.type = gamedata::ItemType::ZedizozCard, .id = 1, .param = c.param, .state = c.state};
        EXPECT_EQ(station::AddPrintedCard(card), c.isNew) << "state " << static_cast<int>(c.state);
        EXPECT_EQ(card.state, Opened);
        EXPECT_EQ(card.param, c.after) << "state " << static_cast<int>(c.state) << ", param " << c.param;
        EXPECT_TRUE(card.changed);
    }
}

// Appeal card 5 was never received, 6 is opened with one, 7 is opened with none, 8 is received but not opened; 9 does
// not exist.
TEST_F(CardGeneratorDraw, AnAppealCardIsShutUntilOpenedWithOneOrMore) {
    CPlayerItemGameData& items = gamedata::GetPlayerItems();
    // Gives the player items 5 to 8. Card 9 has none and is reported as not shut, so an id without
    // an item counts as nothing to open.
    items.AssignIds(gamedata::ItemType::AppealCard, std::vector<std::uint32_t>{5, 6, 7, 8});
    items.GrantItem(gamedata::ItemType::AppealCard, 6, 1);
    items.GrantItem(gamedata::ItemType::AppealCard, 7, 0);
    PlayerItem* received = items.FindItem(gamedata::ItemType::AppealCard, 8);
    ASSERT_NE(received, nullptr);
    received->state = gamedata::ItemState::Received;
    received->param = 1;
    const std::pair<int, bool> cases[] = {{5, true}, {6, false}, {7, true}, {8, true}, {9, false}};
    for (const auto& [id, shut] : cases)
        EXPECT_EQ(station::IsAppealCardShut(id), shut) << id;
}

// Generator 4's gauge is full at 3: the player's own power of it decides.
TEST_F(CardGeneratorDraw, ThePlayersOwnPowerOfTheGeneratorFillsItsGauge) {
    GeneratorTypeInfo entry = MakeGenerator(3, gamedata::GeneratorDrawMode::Plain);
    // The player's counter is looked up by this id, so it must match the id given to the counter
    // item below.
    entry.id = 4;
    entry.guaranteeFlag = 2;
    entry.guaranteeThreshold = 3;
    CPlayerItemGameData& items = gamedata::GetPlayerItems();
    items.AssignIds(gamedata::ItemType::GeneratorCounter, std::vector<std::uint32_t>{4});
    // The counter exists but was not set yet, which reads as a power below the maximum.
    EXPECT_FALSE(station::IsPlayersGenePowerFull(&entry));
    items.SetItem(gamedata::ItemType::GeneratorCounter, 4, 2);
    EXPECT_FALSE(station::IsPlayersGenePowerFull(&entry));
    items.SetItem(gamedata::ItemType::GeneratorCounter, 4, 3);
    EXPECT_TRUE(station::IsPlayersGenePowerFull(&entry));
    EXPECT_FALSE(station::IsPlayersGenePowerFull(nullptr));
}

TEST(CardGeneratorPurchase, TheGaugeIsFullAtItsMaximumOnlyWhenItHasOne) {
    const struct {
        int flag, maximum, power;
        bool full;
    } cases[] = {
        {2, 3, 3, true},  {3, 3, 5, true},  {2, 1, 1, true},  {2, 3, 2, false},
        {0, 3, 3, false}, {2, 0, 0, false}, {2, 0, 5, false},
    };
    // Full takes a flag other than 0, a maximum above 0 and a power at or past that maximum: power
    // 5 of 3 is full. If a maximum of 0 were not ruled out, power 0 of 0 would count as full.
    for (const auto& c : cases) {
        GeneratorTypeInfo entry;
        entry.guaranteeFlag = c.flag;
        entry.guaranteeThreshold = c.maximum;
        EXPECT_EQ(station::IsGenePowerFull(entry, c.power), c.full)
            << "flag " << c.flag << ", maximum " << c.maximum << ", power " << c.power;
    }
}

TEST(CardGeneratorPurchase, ACardIsMarkedNewWhenItWasNotOwnedAndRareFromRarityFour) {
    const auto card = [](std::uint32_t rarity) { return ZedizozCardEntry{.id = 1, .rarity = rarity}; };
    const ZedizozCardEntry three = card(3), four = card(4), six = card(6);
    // The state is a set of bits, so new and rare can stand together. Without a catalogue entry
    // there is no rarity to judge, and only new can be set.
    EXPECT_EQ(station::GetPrizeCardState(false, &three), 0);
    EXPECT_EQ(station::GetPrizeCardState(true, &three), GeneratorPrizeCard::kNew);
    EXPECT_EQ(station::GetPrizeCardState(false, &four), GeneratorPrizeCard::kRare);
    EXPECT_EQ(station::GetPrizeCardState(true, &six), GeneratorPrizeCard::kNew | GeneratorPrizeCard::kRare);
    EXPECT_EQ(station::GetPrizeCardState(true, nullptr), GeneratorPrizeCard::kNew);
}

// Cards 1 to 7 belong to crews 0, -1, 164, 165, 7, 7 and 1; card 9 is not in the catalogue.
TEST(CardGeneratorPurchase, TheCardsUnlockTheirCrewsFromOneTo164EachOnceInTheOrderOfTheirIds) {
    const std::vector<ZedizozCardEntry> catalogue = {
        {.id = 1, .character_id = 0},   {.id = 2, .character_id = -1}, {.id = 3, .character_id = 164},
        {.id = 4, .character_id = 165}, {.id = 5, .character_id = 7},  {.id = 6, .character_id = 7},
        {.id = 7, .character_id = 1},
    };
    // Returns null for an id outside the catalogue, such as card 9, and GetCardCrews has to skip
    // it. The pointer goes into the vector, which must not change while it is used.
    const auto find = [&catalogue](int cardId) -> const ZedizozCardEntry* {
        const auto card = std::ranges::find(catalogue, cardId, &ZedizozCardEntry::id);
        return card == catalogue.end() ? nullptr : &*card;
    };
    // Card 3 comes first but its crew 164 ends up last: the result is ordered by crew, not by
    // card. Crews 0, -1 and 165 fall outside the range, and crew 7 of cards 6 and 5 appears once.
    EXPECT_THAT(station::GetCardCrews(std::vector{3, 1, 2, 4, 9, 6, 5}, find), ElementsAre(7, 164));
    EXPECT_THAT(station::GetCardCrews(std::vector{7}, find), ElementsAre(1));
    EXPECT_THAT(station::GetCardCrews(std::vector{5, 5}, find), ElementsAre(7));
    EXPECT_THAT(station::GetCardCrews(std::vector<int>{}, find), ElementsAre());
}

// Card 0 is no card; cards 1 and 2 bring the same appeal card; card 3 brings none; card 4 is not held; the appeal
// card of card 5 is open already; card 6 brings the first appeal card.
TEST(CardGeneratorPurchase, TheHeldCardsOpenEachOfTheirShutAppealCardsOnce) {
    const std::vector<ZedizozCardEntry> catalogue = {
        {.id = 0, .appeal_card_id = 5}, {.id = 1, .appeal_card_id = 10}, {.id = 2, .appeal_card_id = 10},
        {.id = 3, .appeal_card_id = 0}, {.id = 4, .appeal_card_id = 11}, {.id = 5, .appeal_card_id = 12},
        {.id = 6, .appeal_card_id = 1},
    };
    // Both lookups would let card 0 and its appeal card 5 through, so it is the card's id that
    // keeps it out.
    const auto held = [](int card) { return card != 4; };
    const auto shut = [](int appealCard) { return appealCard != 12; };
    // The order is that of the catalogue, not of the appeal card ids, so 10 stands before 1.
    EXPECT_THAT(station::ListAppealCardsToOpen(catalogue, held, shut), ElementsAre(10, 1));

    std::vector<ZedizozCardEntry> many;
    for (int id = 1; id <= 130; ++id)
        many.push_back({.id = id, .appeal_card_id = 1000 + id});
    const std::vector<int> opened = station::ListAppealCardsToOpen(
        many, [](int) { return true; }, [](int) { return true; });
    // The list stops at 128: of 130 cards the first 128 give 1001 to 1128, and the last two are
    // left out.
    ASSERT_EQ(opened.size(), 128u);
    EXPECT_EQ(opened.front(), 1001);
    EXPECT_EQ(opened.back(), 1128);
}

// A short e-money balance leaves the purchases until the third; any other refusal leaves none.
TEST(CardGeneratorPurchase, OnlyTheThirdShortBalanceEndsThePurchases) {
    // The caller keeps this count and passes it by reference, so it lasts from one refusal to the
    // next. The first two leave the 2 purchases as they were; the third raises the count to 3 and
    // returns 0.
    int shortBalances = 0;
    EXPECT_EQ(station::GetPurchasesLeftAfterRefusal(2, PayResult::Short, true, shortBalances), 2);
    EXPECT_EQ(station::GetPurchasesLeftAfterRefusal(2, PayResult::Short, true, shortBalances), 2);
    EXPECT_EQ(shortBalances, 2);
    EXPECT_EQ(station::GetPurchasesLeftAfterRefusal(2, PayResult::Short, true, shortBalances), 0);
    EXPECT_EQ(shortBalances, 3);
    // These end the purchases at once and leave the count at 0. Short does so too when the flag
    // passed with it is false.
    const std::pair<PayResult, bool> others[] = {
        {PayResult::Short, false}, {PayResult::Failed, true}, {PayResult::Maintenance, true}, {PayResult::None, true}};
    for (const auto& [result, vorlix] : others) {
        int none = 0;
        EXPECT_EQ(station::GetPurchasesLeftAfterRefusal(2, result, vorlix, none), 0) << static_cast<int>(result);
        EXPECT_EQ(none, 0);
    }
}

// Only a premium purchase allows another, and only while a card can still be printed.
TEST(CardGeneratorPurchase, APrintedPurchaseLeavesOneFewerOnlyAfterThePremiumPrice) {
    const struct {
        int left;
        bool premiumUsed;
        int printable;
        // One printable card is enough for another purchase, but 0 ends them even after a premium
        // price. The last case ends because 1 - 1 leaves none.
        int after;
    } cases[] = {{2, true, 3, 1}, {2, true, 1, 1}, {2, true, 0, 0}, {2, false, 3, 0}, {1, true, 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(station::GetPurchasesLeftAfterPurchase(c.left, c.premiumUsed, c.printable), c.after)
            << c.left << " " << c.premiumUsed << " " << c.printable;
}

TEST(CardGeneratorPurchase, APurchaseOfOneToFourCardsIsCountedByItsSize) {
    using network::CoinStatistic;
    // The statistic is PrintCard1 plus the size minus 1, so the values for one to four cards must
    // be consecutive: 4 gives first + 3. Sizes 0 and 5 lie just outside and have no statistic.
    const int first = static_cast<int>(CoinStatistic::PrintCard1);
    EXPECT_EQ(station::GetPrintCountStatistic(0), std::nullopt);
    EXPECT_EQ(station::GetPrintCountStatistic(1), CoinStatistic::PrintCard1);
    EXPECT_EQ(station::GetPrintCountStatistic(2), static_cast<CoinStatistic>(first + 1));
    EXPECT_EQ(station::GetPrintCountStatistic(4), static_cast<CoinStatistic>(first + 3));
    EXPECT_EQ(station::GetPrintCountStatistic(5), std::nullopt);
}

}  // namespace
