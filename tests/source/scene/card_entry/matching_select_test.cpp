/*
 * Tests the rules behind the matching selection: which cards a battle offers and in what order,
 * where the cursor starts and how it moves, and which mode a decided card stands for. The builders
 * return a card list, and the cursor functions work on that list or on its size alone.
 */
#include <gtest/gtest.h>

#include "scene/card_entry/mode_select/matching_select_cards.h"

using namespace scene;

namespace {

using enum ArenaMatchingMode;

// Reduces the cards to their modes in the same order, so one comparison checks both content and
// order.
std::vector<ArenaMatchingMode> ModesOf(const std::vector<MatchingCard>& cards) {
    std::vector<ArenaMatchingMode> modes;
    for (const MatchingCard& card : cards)
        modes.push_back(card.mode);
    return modes;
}

TEST(MatchingSelect, EachBattleOffersItsCardsInOrder) {
    namespace K = MatchingPanelKind;
    const struct {
        // A plain integer, so that a value outside the known kinds can be passed; 5 must give no
        // cards.
        std::uint32_t kind;
        bool rankOpen;
        std::uint32_t rank;
        std::vector<ArenaMatchingMode> modes;
    } cases[] = {
        {K::kArenaWithUltimate, true, 21, {ArenaRank, ArenaUltimate, ArenaFree, ArenaLocal}},
        {K::kArena, true, 21, {ArenaRank, ArenaFree, ArenaLocal}},  // only the page that may offer it
        {K::kArenaWithUltimate, true, 20, {ArenaRank, ArenaFree, ArenaLocal}},
        {K::kArenaWithUltimate, false, 25, {ArenaFree, ArenaLocal}},
        {K::kSingleWithUltimate, true, 25, {SingleRank, SingleUltimate, SingleFree}},
        {K::kSingle, false, 0, {SingleFree}},
        {K::kNone, true, 25, {}},
        {5, true, 25, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModesOf(BuildArenaMatchingCards(c.kind, c.rankOpen, c.rank)), c.modes) << c.kind << c.rankOpen;
    EXPECT_EQ(ModesOf(BuildMegamixMatchingCards(true)),
              (std::vector<ArenaMatchingMode>{MegamixRank, MegamixEnjoy, MegamixLocal}));
    EXPECT_EQ(ModesOf(BuildMegamixMatchingCards(false)), (std::vector<ArenaMatchingMode>{MegamixEnjoy, MegamixLocal}));

    const auto arena = BuildArenaMatchingCards(K::kArenaWithUltimate, true, 21);
    EXPECT_EQ(arena[0].matchingKinds, (std::vector<std::uint32_t>{17, 18, 19}));
    EXPECT_TRUE(arena[0].showsWaiting);
    EXPECT_FALSE(arena.back().showsWaiting) << "the local match waits for nobody online";
}

TEST(MatchingSelect, TheCursorStartsOnTheRankOrFreeMatchAndStopsAtTheEnds) {
    EXPECT_EQ(GetFirstMatchingCard(BuildArenaMatchingCards(MatchingPanelKind::kArena, true, 0), true), 0);
    EXPECT_EQ(GetFirstMatchingCard(BuildArenaMatchingCards(MatchingPanelKind::kArena, false, 0), false), 0);
    EXPECT_EQ(GetFirstMatchingCard(BuildMegamixMatchingCards(false), false), 0);
    // With the rank match not asked for, the start skips its card: in rank, enjoy, local that is
    // index 1.
    EXPECT_EQ(GetFirstMatchingCard(BuildMegamixMatchingCards(true), false), 1) << "enjoy, after the rank match";
    // An empty list still answers 0, so the result is no proof that a card exists.
    EXPECT_EQ(GetFirstMatchingCard({}, true), 0);

    // -1 means that no card is chosen yet, so a move in either direction lands on 0. From then on
    // the cursor stops at 0 and count - 1 without wrapping, and without cards it stays at -1.
    EXPECT_EQ(MoveMatchingCursor(-1, -1, 3), 0) << "the first move lands on the first card";
    EXPECT_EQ(MoveMatchingCursor(-1, 1, 3), 0);
    EXPECT_EQ(MoveMatchingCursor(2, 1, 3), 2);
    EXPECT_EQ(MoveMatchingCursor(0, -1, 3), 0);
    EXPECT_EQ(MoveMatchingCursor(1, 1, 3), 2);
    EXPECT_EQ(MoveMatchingCursor(0, 1, 0), -1);
}

// The command matters at two points, the card's look and the decided mode, and both must agree for
// the local arena match. Other modes come back unchanged.
TEST(MatchingSelect, TheHiddenCommandTurnsOnlyTheLocalArenaMatchUltimate) {
    const MatchingCard local{ArenaLocal};
    const MatchingCard free{ArenaFree};
    const MatchingCard megamixLocal{MegamixLocal};
    EXPECT_EQ(GetDecidedMatchingMode(local, true), ArenaLocalUltimate);
    EXPECT_EQ(GetDecidedMatchingMode(local, false), ArenaLocal);
    EXPECT_EQ(GetDecidedMatchingMode(free, true), ArenaFree);
    EXPECT_EQ(GetDecidedMatchingMode(megamixLocal, true), MegamixLocal);
    EXPECT_STREQ(GetMatchingCardLook(ArenaLocal, true).title, "text_match_local_ult");
    EXPECT_TRUE(GetMatchingCardLook(ArenaLocal, true).flash);
    EXPECT_FALSE(GetMatchingCardLook(ArenaLocal, false).flash);
    EXPECT_STREQ(GetSeasonRulePicture(1), "fuda_mode_point");
    EXPECT_STREQ(GetSeasonRulePicture(7), "fuda_mode_vote");
}

}  // namespace
