/*
 * Checks that category folders 1 and 2 test the lowest two bits of a card's genre, while kAll
 * takes each card tried. Genre 3 has both bits and is in both folders; genre 4 has neither.
 */
#include <gtest/gtest.h>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "scene/card_entry/my_room/appeal_card_folders.h"

namespace scene {
namespace {

TEST(AppealCardFolders, EachCategoryFolderShowsTheCardsOfItsGenreBit) {
    const struct {
        std::uint8_t genre;
        bool first, second;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {4, false, false}};
    for (const auto& c : cases) {
        AppealCardInfo card;
        card.genre = c.genre;
        // Braced to int so that a failure prints a number, not a character.
        EXPECT_EQ(AppealCardFolders::Contains(1, card), c.first) << int{c.genre};
        EXPECT_EQ(AppealCardFolders::Contains(2, card), c.second) << int{c.genre};
        EXPECT_TRUE(AppealCardFolders::Contains(AppealCardFolders::kAll, card));
    }
}

}  // namespace
}  // namespace scene
