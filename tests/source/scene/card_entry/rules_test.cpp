/*
 * Tests small rules of the card entry scenes that need no game data: the PIN check, the software
 * revision, the caution lights, the card number texts, the club logos and the continue limit. Each
 * is a plain function of its arguments, so no fixture is set up.
 */
#include <gtest/gtest.h>

#include "assets/text/card_code_text.h"
#include "scene/card_entry/card_out/card_out_scene.h"
#include "scene/card_entry/caution/caution_scene.h"
#include "scene/card_entry/common/card_number_text.h"
#include "scene/card_entry/common/play_start.h"
#include "scene/card_entry/common/service_waits.h"
#include "scene/card_entry/regist/regist_scenes.h"
#include "ui/profile/player_data_panel.h"

using namespace scene;

namespace {

// The rule needs exactly four digits, all equal: "111" is too short and "2111" differs in its
// first digit, so neither is refused here.
TEST(CardEntryRules, FourEqualDigitsAreRefusedBeforeTheCardManager) {
    const struct {
        const char* pin;
        bool refused;
    } cases[] = {{"1111", true}, {"0000", true}, {"1112", false}, {"2111", false}, {"111", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPinRefusedLocally(c.pin), c.refused) << c.pin;
}

TEST(CardEntryRules, TheSoftwareRevisionComesOnlyFromItsOwnForm) {
    EXPECT_EQ(ParseSoftwareRevision("QXR:J:A:A:2023012400"), 23012400);
    // The number must have ten digits, and the first two are dropped: 0912345678 gives 12345678.
    EXPECT_EQ(ParseSoftwareRevision("QXR:K:A:A:0912345678"), 12345678);
    for (const char* other : {"QXR:Y:A:A:2023012400", "WLK:J:A:A:2023012400", "QXR:J:B:A:2023012400",
                              "QXR:J:A:A:20230124", "QXR:J:A:A:20x3012400", ""})
        EXPECT_FALSE(ParseSoftwareRevision(other).has_value()) << other;
}

TEST(CardEntryRules, TheCautionLightsPulseBetween55And255Every15Frames) {
    // The bounds start reversed, so the first frame replaces them both.
    int lowest = 255;
    int highest = 0;
    for (std::uint32_t frame = 0; frame < 15; ++frame) {
        lowest = std::min(lowest, GetCautionPulseBrightness(frame));
        highest = std::max(highest, GetCautionPulseBrightness(frame));
        EXPECT_EQ(GetCautionPulseBrightness(frame), GetCautionPulseBrightness(frame + 15));
    }
    // The pulse starts at its middle, (55 + 255) / 2 = 155.
    EXPECT_EQ(GetCautionPulseBrightness(0), 155);
    EXPECT_GE(lowest, 55);
    EXPECT_LE(highest, 255);
    // Fifteen whole frames need not hit the exact peaks, so the extremes only have to come close
    // to 55 and 255.
    EXPECT_GT(highest, 250);
    EXPECT_LT(lowest, 60);
}

TEST(CardEntryRules, TheCardNumberHidesItsMiddleAndIsEmptyWithoutACard) {
    EXPECT_EQ(assets::FormatCardCode("0123456789ABCDEF", true), "[f:12][sz:20][c:fbb650]0123 XXXX XXXX CDEF");
    EXPECT_EQ(assets::FormatCardCode("0123456789ABCDEF", false), "[f:12][sz:20][c:fbb650]0123 4567 89AB CDEF");
    EXPECT_EQ(assets::FormatCardCode("", true), "");
    // A short number keeps what it has; the groups it lacks stay empty.
    EXPECT_EQ(assets::FormatCardCode("0123456", false), "[f:12][sz:20][c:fbb650]0123 456  ");
}

TEST(CardEntryRules, TheDumpNeverHoldsAWholeCardIdentity) {
    // The first four characters stay and each later one becomes a star, which keeps the length at
    // 16. A text of fewer than four has nothing to mask.
    EXPECT_EQ(MaskCardText("E004010203040506"), "E004************");
    EXPECT_EQ(MaskCardText("E00"), "E00");
    EXPECT_EQ(MaskCardText(""), "");
}

TEST(CardEntryRules, OnlyClubsOneToEightHaveALogo) {
    EXPECT_FALSE(ui::GetClubLogoTexture(0).has_value());
    EXPECT_TRUE(ui::GetClubLogoTexture(1).has_value());
    EXPECT_TRUE(ui::GetClubLogoTexture(8).has_value());
    EXPECT_FALSE(ui::GetClubLogoTexture(9).has_value());
    // The largest unsigned value is what -1 becomes, and it must not pass for a club.
    EXPECT_FALSE(ui::GetClubLogoTexture(0xFFFFFFFF).has_value());
}

TEST(CardEntryRules, TheContinueIsOfferedWhileTheLimitAllows) {
    // A limit of -1 means no limit. Otherwise the continues already made must be below it: with a
    // limit of 2, one made allows another and two do not.
    EXPECT_TRUE(IsContinueOffered(-1, 1000));
    EXPECT_TRUE(IsContinueOffered(2, 1));
    EXPECT_FALSE(IsContinueOffered(2, 2));
    EXPECT_FALSE(IsContinueOffered(0, 0));
}

}  // namespace
