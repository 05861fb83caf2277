/*
 * Checks the two rules for a battle deck: what merging another deck adds, and where closing the
 * deck view leads. Both functions change the deck in place, so each case builds its own and then
 * compares the picks, the lock and, for the closed view, the outcome and the calls to the
 * listener.
 */
#include "scene/music_select/megamix_deck_rules.h"

#include <gtest/gtest.h>

namespace MusicSelect {
namespace {

// Locking goes through DecideIfFull, so a locked case has to list as many picks as the capacity,
// such as 3 of 3.
BattleDeck MakeDeck(int capacity, const std::vector<MusicPick>& picks, bool locked) {
    BattleDeck deck(capacity);
    deck.SetPicks(picks);
    if (locked)
        deck.DecideIfFull();
    return deck;
}

// A pick is skipped when its music is already held, even on another chart: {87, 3} does not
// replace {87, 1}. The following 90 and 91 then fill the capacity of 3, which locks the deck. A
// deck that was full but open takes nothing and is locked all the same.
TEST(MegamixDeckRules, AnotherDeckTakesTheMissingPicksAndIsLockedWhenFull) {
    struct Case {
        const char* what;
        int capacity;
        std::vector<MusicPick> deck;
        bool locked;
        std::vector<MusicPick> merged;
        std::vector<MusicPick> expected;
        bool expectLocked;
    };
    const Case cases[] = {
        {"a full deck keeps its picks and is locked",
         2,
         {{87, 1}, {90, 2}},
         false,
         {{91, 0}},
         {{87, 1}, {90, 2}},
         true},
        {"room is filled in order, a held music skipped",
         3,
         {{87, 1}},
         false,
         {{87, 3}, {90, 2}, {91, 0}},
         {{87, 1}, {90, 2}, {91, 0}},
         true},
        {"too few picks leave it open", 3, {{87, 1}}, false, {{90, 2}}, {{87, 1}, {90, 2}}, false},
        {"a locked deck takes nothing",
         3,
         {{87, 1}, {90, 2}, {91, 0}},
         true,
         {{92, 1}},
         {{87, 1}, {90, 2}, {91, 0}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleDeck deck = MakeDeck(c.capacity, c.deck, c.locked);
        MergeDeck(deck, c.merged);
        EXPECT_EQ(deck.GetPicks(), c.expected);
        EXPECT_EQ(deck.IsDecided(), c.expectLocked);
    }
}

// Before the exchange, going back removes the last pick unless the deck is locked. After it the
// way leads to the card, unless a re-pick is asked for, which sends the player back and empties an
// open deck.
TEST(MegamixDeckRules, TheClosedViewLeadsToTheCardOrBackToTheList) {
    const std::vector<MusicPick> five{{87, 1}, {90, 2}, {91, 0}, {92, 3}, {93, 4}};
    // This is the deck of five without its last pick, {93, 4}.
    const std::vector<MusicPick> four(five.begin(), five.end() - 1);
    struct Case {
        const char* what;
        bool merged;
        bool repick;
        bool locked;
        DeckViewOutcome expected;
        std::vector<MusicPick> picks;
    };
    const Case cases[] = {
        {"back before the exchange gives the last pick back", false, false, false, DeckViewOutcome::BackToList, four},
        {"the re-pick flag does not matter before the exchange", false, true, false, DeckViewOutcome::BackToList, four},
        {"a locked deck keeps its picks on going back", false, false, true, DeckViewOutcome::BackToList, five},
        {"merged decks lead to the card", true, false, true, DeckViewOutcome::ChooseCard, five},
        {"merged and open still lead to the card", true, false, false, DeckViewOutcome::ChooseCard, five},
        {"a re-pick empties an open deck", true, true, false, DeckViewOutcome::BackToList, {}},
        {"a re-pick keeps a locked deck", true, true, true, DeckViewOutcome::BackToList, five},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleDeck deck = MakeDeck(5, five, c.locked);
        int told = 0;
        // The listener is attached after the deck is filled, so the count covers what
        // SettleAfterDeckView causes. Going back must tell it once, whether the picks changed or
        // not.
        deck.Listen([&told] { ++told; });
        EXPECT_EQ(SettleAfterDeckView(deck, c.merged, c.repick), c.expected);
        EXPECT_EQ(deck.GetPicks(), c.picks);
        // The list is told of the deck whenever it comes back.
        EXPECT_EQ(told, c.expected == DeckViewOutcome::BackToList ? 1 : 0);
    }
}

// There is no last pick to give back, yet the list is still told once.
TEST(MegamixDeckRules, AnEmptyDeckGoesBackAsItIs) {
    BattleDeck deck(5);
    int told = 0;
    deck.Listen([&told] { ++told; });
    EXPECT_EQ(SettleAfterDeckView(deck, false, false), DeckViewOutcome::BackToList);
    EXPECT_TRUE(deck.GetPicks().empty());
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace MusicSelect
