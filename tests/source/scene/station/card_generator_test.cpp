#include <gtest/gtest.h>

#include "gamedata/generator/generator_type_info.h"
#include "scene/station/card_generator/generator_panel.h"
#include "scene/station/card_generator/result_generator_get.h"

namespace {

TEST(CardGeneratorList, PanelsCloseToTheMiddleSpreadWiderThanTheOthers) {
    const struct {
        float distance;
        int y;
    } cases[] = {{0, 960}, {0.5f, 1092}, {1, 1225}, {2, 1395}, {-0.5f, 827}, {-1, 695}, {-2, 525}, {-3, 355}};
    for (const auto& c : cases)
        EXPECT_EQ(station::GetPanelY(c.distance), c.y) << c.distance;
}

TEST(CardGeneratorPrizes, ARowOfCardsIsCentredOnThePlaceholder) {
    const struct {
        int count;
        std::vector<int> xs;
    } cases[] = {{1, {190}}, {2, {65, 315}}, {3, {-60, 190, 440}}, {4, {-185, 65, 315, 565}}};
    for (const auto& c : cases) {
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(station::GetPrizeCardOffsetX(i, c.count), c.xs[static_cast<std::size_t>(i)]) << c.count;
    }
}

TEST(CardGeneratorPrizes, TheGaugeStartsFromThePowerLeftOverAndTheDrawStillCountsWhenFull) {
    constexpr int kMaximum = 100;
    const struct {
        int pending, playerPower, gain;
        station::GeneratorGaugePowers powers;
    } cases[] = {
        {0, 150, 30, {50, 80, false}},
        {20, 40, 50, {60, 110, false}},
        {60, 50, 25, {kMaximum, kMaximum, true}},
        {0, 99, 0, {99, 99, false}},
    };
    for (const auto& c : cases) {
        int pending = c.pending;
        const station::GeneratorGaugePowers powers =
            station::StartGeneratorGauge(pending, c.playerPower, kMaximum, c.gain);
        EXPECT_EQ(powers.before, c.powers.before) << c.pending << "+" << c.playerPower;
        EXPECT_EQ(powers.after, c.powers.after) << c.pending << "+" << c.playerPower;
        EXPECT_EQ(powers.full, c.powers.full) << c.pending << "+" << c.playerPower;
        EXPECT_EQ(pending, c.pending + c.gain) << c.pending << "+" << c.playerPower;
    }
}

// Cards 7 and 8 are held already. A full gauge is spent by the next card, and the gauge fills below the maximum
// only for a logged-in player, under flag 3 only for a card held or repeated in the batch.
TEST(CardGeneratorPrizes, EachCardFillsTheGenePowerOrSpendsItWhenFull) {
    const struct {
        int flag, power;
        std::vector<int> cards;
        bool loggedIn;
        std::vector<int> changes;
    } cases[] = {
        {2, 0, {1, 2, 3}, true, {1, 1, 1}},
        {2, 0, {1, 2, 3}, false, {0, 0, 0}},
        {3, 0, {7, 1, 1, 2}, true, {1, 0, 1, 0}},
        {2, 3, {1, 2, 3}, true, {-3, 1, 1}},
        {2, 7, {1, 2, 3}, true, {-3, -3, 1}},
        {3, 3, {7, 8}, true, {-3, 1}},
        {0, 3, {7, 8}, true, {0, 0}},
    };
    for (const auto& c : cases) {
        GeneratorTypeInfo entry;
        entry.guaranteeFlag = c.flag;
        entry.guaranteeThreshold = 3;
        EXPECT_EQ(station::GetGenePowerChanges(entry, c.power, c.cards, c.loggedIn,
                                               [](int card) { return card == 7 || card == 8; }),
                  c.changes)
            << "flag " << c.flag << ", power " << c.power;
    }
}

TEST(CardGeneratorExplanation, FollowsTheDrawModeAndWordsAGeneratorOfferedUntilCompleteItsOwnWay) {
    using gamedata::GeneratorDrawMode;
    using gamedata::GeneratorKind;
    const struct {
        GeneratorDrawMode mode;
        GeneratorKind kind;
        int cards, maxCount;
        bool cardLogin;
        std::string_view shown;
    } cases[] = {
        {GeneratorDrawMode::Plain, GeneratorKind::Always, 10, 2, true, "explain_tx2"},
        {GeneratorDrawMode::Distinct, GeneratorKind::Always, 3, 2, true, "explain_tx1"},
        {GeneratorDrawMode::Distinct, GeneratorKind::Always, 4, 2, true, "explain_tx5"},
        {GeneratorDrawMode::Unowned, GeneratorKind::Always, 10, 2, false, "explain_tx4"},
        {GeneratorDrawMode::Unowned, GeneratorKind::UntilComplete, 10, 2, false, "explain_tx3"},
        // With room for one card only a card player's generator of missing cards explains itself.
        {GeneratorDrawMode::Unowned, GeneratorKind::UntilComplete, 10, 1, true, "explain_tx3"},
        {GeneratorDrawMode::Unowned, GeneratorKind::WithTicket, 10, 1, true, "explain_tx4"},
        {GeneratorDrawMode::Unowned, GeneratorKind::Always, 10, 1, false, ""},
        {GeneratorDrawMode::Distinct, GeneratorKind::Always, 10, 1, true, ""},
    };
    for (const auto& c : cases) {
        GeneratorTypeInfo entry;
        entry.drawMode = c.mode;
        entry.kind = c.kind;
        entry.cards.resize(static_cast<std::size_t>(c.cards));
        EXPECT_EQ(station::GetGeneratorExplanation(entry, c.maxCount, c.cardLogin), c.shown)
            << static_cast<int>(c.mode) << " " << static_cast<int>(c.kind) << " " << c.maxCount;
    }
}

}  // namespace
