/*
 * Checks how a generator turns its definition into card probabilities and draws, and how the
 * catalogue lists generators from the table file and from the service. The fixture writes seven
 * cards and three generators before booting, and seeds the random engine last so that the draws
 * repeat. Tests of a single generator build it directly with Make(), while those of the list go
 * through the catalogue and rebuild it after the player's items change.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "gamedata/generator/generator_catalogue.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/math/random.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::Xml;
using testing::ElementsAre;

// One rate for each of the rarities 1 to 6. They add up to 100, so each reads as a percentage.
constexpr const char* kRates = "30,30,25,10,4,1";

class CardGenerators : public test::GameDataTest {
protected:
    /// Card n has rarity n, so card 7 is beyond the rarities.
    CardGenerators() {
        std::string cards;
        for (int id = 1; id <= 7; ++id)
            cards += "<card id='" + std::to_string(id) + "'>" + Xml("info", {{"rarity", id}, {"valid", 1}}) + "</card>";
        sandbox.Put("/data/others/zedizoz_card.xml", Xml({{"zedizoz_card_data", cards}}));
        std::string generators;
        // The options come out as p:11, p:12 and p:13, which gives each generator a place of its
        // own in the list's order.
        for (const std::string id : {"1", "2", "3"}) {
            generators += "<generator id='" + id + "' frame='blue'>" +
                          Xml({{"cards", "1-6"}, {"rates", kRates}, {"options", "p:1" + id}}) + "</generator>";
        }
        sandbox.Put("/data/others/card_generator.xml", Xml({{"card_generator", generators}}));
        Boot();
        GetRandomEngine().Seed(1);
    }

    // The id is fixed at 1, so an id of 0 on the result can only mean that the definition was
    // refused.
    static GeneratorTypeInfo Make(std::string cards, std::string rates = kRates, std::string options = "") {
        return GeneratorTypeInfo({.id = 1, .cards = cards, .rates = rates, .options = options});
    }
};

TEST_F(CardGenerators, DrawsFollowTheRates) {
    // The expected values are indexed by card id and count in ten-thousandths, so a rate of 30 in
    // 100 is 3000. They add up to 10000, with the remainder on the lowest card: six equal rates
    // give 1666 each, and the 4 left over make card 1's 1670. With cards 2 and 6 alone, card 6
    // keeps its 100 and card 2 holds the other 9900. The range up to 2147483647 must stop at the
    // cards that have a rate.
    const struct {
        const char *cards, *rates;
        std::array<std::uint32_t, 7> expected;
    } cases[] = {
        {"1-2147483647", kRates, {0, 3000, 3000, 2500, 1000, 400, 100}},
        {"1-6", "100,100,100,100,100,100", {0, 1670, 1666, 1666, 1666, 1666, 1666}},
        {"2,6", kRates, {0, 0, 9900, 0, 0, 0, 100}},
        {"1 1000000:2 300:2", "1,1,1,1,1,1", {0, 2500, 7500, 0, 0, 0, 0}},
        {"1000000:1,2", "1000000,1000000,0,0,0,0", {0, 5000, 5000, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const GeneratorTypeInfo generator = Make(c.cards, c.rates);
        EXPECT_EQ(generator.probabilities, c.expected) << c.cards;
        // There is no slot for card 7, so at() throws and fails the test if a card without a rate
        // is ever drawn.
        std::array<int, 7> drawn{};
        for (int draw = 0; draw < 100000; ++draw)
            ++drawn.at(generator.DrawCard());
        // 100000 draws make the expected count ten times the probability, and the margin is four
        // times its square root. A probability of 3000 allows 30000 give or take about 693; one of
        // 0 allows no draw at all.
        for (int card = 0; card < 7; ++card)
            EXPECT_NEAR(drawn[card], c.expected[card] * 10, 4 * std::sqrt(c.expected[card] * 10)) << c.cards;
    }
}

TEST_F(CardGenerators, AMalformedDefinitionGivesNoGenerator) {
    // In turn: a wrong separator, a prefix that is no number, a negative one, a range that runs
    // backwards, five rates for six rarities, a rate of 0 for the only card, and a negative rate.
    // Zero rates for other rarities are accepted, as in "1,0,0,0,0,0" below.
    for (const auto& [cards, rates] : {std::pair{"1;2", kRates},
                                       {"x:1", kRates},
                                       {"-5:1", kRates},
                                       {"6-1", kRates},
                                       {"1", "1,2,3,4,5"},
                                       {"1", "0,1,1,1,1,1"},
                                       {"1", "9,-1,1,1,1,1"}})
        EXPECT_EQ(Make(cards, rates).id, 0) << cards << ' ' << rates;
}

TEST_F(CardGenerators, ReadsItsOptionsAndCutsLongTexts) {
    gamedata::GetPlayerInfo().hasCard = true;
    // Option m:12 takes this ticket's value as a mask over the cards: bits 0 and 2 of 0b101 leave
    // cards 1 and 3 out of 1-6. The grant comes first because the cards are settled as the
    // generator is made.
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Ticket, 12, 0b101);
    const GeneratorTypeInfo generator({.id = 1,
                                       .name = "A[img:x]B[img:y]C[img:",
                                       .frame = std::string(300, 'f'),
                                       .cards = "1-6",
                                       .rates = kRates,
                                       .options = "i:desk g:3,10 m:12 ? p:5"});
    // Closed image tags are cut out, but one that is never closed stays as text.
    EXPECT_EQ(generator.plainName, "ABC[img:");
    EXPECT_EQ(generator.frame.size(), 126u);
    EXPECT_EQ(generator.illustration, "desk");
    EXPECT_EQ(generator.guaranteeThreshold, 10);
    // Reading of the options ends at the lone "?", so the p:5 after it leaves the priority at 0.
    EXPECT_EQ(generator.priority, 0u);
    ASSERT_EQ(generator.cards.size(), 2u);
    EXPECT_EQ(generator.cards[1].id, 3);
}

TEST_F(CardGenerators, RedrawsReachCardsThatTheRatesNeverGive) {
    const GeneratorTypeInfo generator = Make("1-3", "1,0,0,0,0,0");
    std::array ids = {1, 1, 1, 1};
    EXPECT_TRUE(generator.MakeDrawsDistinct(ids, {}));
    // Three cards cannot fill four draws, so one duplicate stays. Asked again, the generator has
    // no further card to bring in and returns false.
    EXPECT_THAT(ids, testing::UnorderedElementsAre(1, 2, 3, 1));
    EXPECT_FALSE(generator.MakeDrawsDistinct(ids, std::array{2}));

    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::ZedizozCard, 1, 1);
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::ZedizozCard, 2, 1);
    ids = {1, 1, 1, 1};
    EXPECT_TRUE(generator.ReplaceOwnedDraws(ids));
    // Card 3 is the only one not owned and is handed out once, so the first draw becomes 3 and the
    // others keep their owned card.
    EXPECT_THAT(ids, ElementsAre(3, 1, 1, 1));
}

// A definition joins the list only with an id above 0 and a rarity for every card (card 0 has none);
// one with a listed id takes its place.
TEST_F(CardGenerators, OnlyADefinitionWithAnIdAndRaritiesJoinsTheList) {
    auto& catalogue = gamedata::GameData<CGeneratorTypeInfoData>();
    catalogue.Reset();
    const auto define = [](int id, const char* cards) {
        return gamedata::GeneratorDefinition{.id = id, .frame = "pink", .cards = cards, .rates = kRates};
    };
    EXPECT_EQ(catalogue.AddOrReplace(define(0, "1")), 0);
    EXPECT_EQ(catalogue.AddOrReplace(define(-1, "1")), 0);
    EXPECT_EQ(catalogue.AddOrReplace(define(5, "0-1")), 0);
    EXPECT_EQ(catalogue.AddOrReplace(define(5, "1")), 1);
    EXPECT_EQ(catalogue.AddOrReplace(define(6, "1")), 2);
    // The result is the length of the list, so replacing generator 5 gives 2 again. It also keeps
    // its place at the front, now with card 2.
    EXPECT_EQ(catalogue.AddOrReplace(define(5, "2")), 2);
    ASSERT_NE(catalogue.Find(5), nullptr);
    EXPECT_EQ(catalogue.GetGenerators()[0].cards.front().id, 2);
}

TEST_F(CardGenerators, TheServiceReplacesAndRemovesGenerators) {
    const auto entry = [](int id, const char* frame, int kind, const char* cards = "1") {
        return Xml("info", {{"extend_type", 7},
                            {"extend_id", id},
                            {"param_num_2", id},
                            {"param_num_3", 5},
                            {"param_num_5", kind},
                            {"param_str_2", frame},
                            {"param_str_3", cards},
                            {"param_str_4", kRates},
                            {"param_str_5", "p:99"}});
    };
    // 0 names no generator, 2 has no frame, 4 needs ticket 5, 6 leaves once its card is owned, and 7's cards cannot
    // be read.
    gamedata::GameData<CExtendGameData>().ReadExtend(
        Reply(Xml({{"extend", entry(0, "pink", 0) + entry(1, "pink", 0) + entry(2, "", 0) + entry(4, "pink", 1) +
                                  entry(6, "pink", 2) + entry(7, "pink", 0, "x:1")}})));
    const auto listedIds = [] {
        // Ownership is looked at when the list is rebuilt, so each grant below shows only after
        // another Rebuild().
        auto& catalogue = gamedata::GameData<CGeneratorTypeInfoData>();
        catalogue.Rebuild();
        std::vector<int> ids;
        for (const GeneratorTypeInfo& generator : catalogue.GetGenerators())
            ids.push_back(generator.id);
        return ids;
    };
    // Generator 3 comes from the file with p:13 and stands ahead of the served ones with p:99. The
    // entry without a frame has taken the file's generator 2 off the list.
    EXPECT_THAT(listedIds(), ElementsAre(3, 1, 6));
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Ticket, 5, 1);
    EXPECT_THAT(listedIds(), ElementsAre(3, 1, 4, 6));
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Ticket, 5, 2);
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::ZedizozCard, 1, 1);
    EXPECT_THAT(listedIds(), ElementsAre(3, 1, 4));
    // Ten draws are asked for and the ticket allows 2: the second grant set its value to 2 and did
    // not add to the earlier 1.
    EXPECT_EQ(gamedata::GameData<CGeneratorTypeInfoData>().Find(4)->GetAvailableDraws(10), 2);
    EXPECT_EQ(gamedata::GameData<CGeneratorTypeInfoData>().currentGeneratorId, 0);
    EXPECT_EQ(gamedata::GameData<CGeneratorTypeInfoData>().pendingGain, 0);
}

}  // namespace
