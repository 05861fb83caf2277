#include <gtest/gtest.h>

#include "scene/music_select/megamix_deck_select.h"

namespace MusicSelectComponent {
namespace {

TEST(MegamixDeckSelect, TheRivalsPickIsOfTheOwnDeckOrTheMachines) {
    const std::vector<MusicPick> deck{{87, 1}, {90, 2}, {272, 1}};
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick(deck, 1, false), (MusicPick{90, 2}));
    // An index outside the deck, or no message at all, leaves the pick to the machine.
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick(deck, 3, true), (MusicPick{87, 1}));
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick(deck, -1, true), (MusicPick{87, 1}));
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick(deck, std::nullopt, true), (MusicPick{87, 1}));
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick({}, 0, false), MegamixDeckSelect::kFallbackPick);
    const MusicPick drawn = MegamixDeckSelect::ChooseRivalPick(deck, std::nullopt, false);
    EXPECT_NE(std::ranges::find(deck, drawn), deck.end());
}

}  // namespace
}  // namespace MusicSelectComponent
