/*
 * Checks which characters each cell of the shop name editor offers, comparing them as two-byte
 * Shift_JIS codes.
 */
#include <gtest/gtest.h>

#include "platform/text/sjis.h"
#include "scene/test_menu/shop_name_edit_test_menu_scene.h"

using namespace test_menu;

namespace {

// The lead byte goes into the high half. Without the unsigned casts, a byte of 0x80 or more could
// be sign-extended and spoil the code.
std::uint16_t CodeOf(const char* text) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(text[0]) << 8) | static_cast<unsigned char>(text[1]));
}

TEST(ShopNameCandidates, AKanaGivesItsVariantsThenTheKanjiUpToTheNextCellsFirst) {
    const std::vector<std::uint16_t> ka = BuildShopNameCandidates(1, 0);
    ASSERT_GT(ka.size(), 6u);
    EXPECT_EQ(ka[0], CodeOf("か"_sjis));
    EXPECT_EQ(ka[4], CodeOf("ヵ"_sjis));
    EXPECT_EQ(ka[5], CodeOf("下"_sjis));
    // The first kanji of the next cell is an exclusive bound. The codes in between pass 0x8A7F,
    // and 0x7F is no valid second byte in Shift_JIS, so it must be skipped.
    EXPECT_LT(ka.back(), CodeOf("企"_sjis));
    for (const std::uint16_t code : ka)
        EXPECT_NE(code & 0xFF, 0x7F);
    EXPECT_EQ(BuildShopNameCandidates(9, 4).size(), 2u);
}

TEST(ShopNameCandidates, LettersSymbolsAndTheEmptyCellsOfYa) {
    EXPECT_EQ(BuildShopNameCandidates(10, 0).size(), 62u);
    EXPECT_EQ(BuildShopNameCandidates(11, 0).size(), 107u);
    EXPECT_TRUE(BuildShopNameCandidates(12, 0).empty());
    EXPECT_FALSE(IsShopNameCell(7, 3));
    EXPECT_FALSE(IsShopNameCell(7, 4));
    EXPECT_TRUE(IsShopNameCell(7, 2));
}

}  // namespace
