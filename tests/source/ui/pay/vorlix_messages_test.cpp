/*
 * Builds payment messages for the regions A and J and judges their language by whether the text is
 * pure ASCII, then looks into a few of them for the padded amounts, the unit and the marked
 * answer. The fixture supplies the built game data, and each test sets the region before it asks
 * for a text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/text/sjis.h"
#include "tests/support/game_data_fixture.h"
#include "ui/pay/vorlix_messages.h"

namespace {

using namespace CoinConsumeComponents;

class VorlixMessagesTest : public test::GameDataTest {
protected:
    VorlixMessagesTest() : GameDataTest(test::Sandbox::Data::Built) {}
};

// In Shift-JIS a kana or kanji starts with a byte of 0x80 or above, so one such byte is enough to
// give false. An empty text counts as ASCII.
bool IsAscii(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST_F(VorlixMessagesTest, EveryMessageReadsInTheRegionsLanguage) {
    for (const char region : {'A', 'J'}) {
        SetRegion(region);
        // kNone and kCount are both left out, so a message added between them is covered without a
        // change here.
        for (int message = VorlixMessage::kNone + 1; message < VorlixMessage::kCount; ++message) {
            const std::optional<VorlixText> text = MakeVorlixText(message, 1, 1200);
            ASSERT_TRUE(text) << message;
            EXPECT_EQ(IsAscii(text->text), region == 'A') << region << " " << message << ": " << text->text;
        }
    }
}

TEST_F(VorlixMessagesTest, AmountsCarryTheRegionsUnitAndTheChosenAnswer) {
    SetRegion('A');
    const std::string used = MakeVorlixText(VorlixMessage::kUsed, 300, 1200)->text;
    // 300 comes with three spaces and 1200 with two, so the amounts line up at a width of six.
    EXPECT_NE(used.find("   300[/f][sz:28][sx:120] yen"), std::string::npos) << used;
    EXPECT_NE(used.find("  1200[/f][sz:28][sx:120] yen"), std::string::npos) << used;
    // Here the second argument is the chosen answer and not an amount: 1 marks YES, and 2 marks NO
    // below.
    const std::string yes = MakeVorlixText(VorlixMessage::kOverNotchPrint, 1, 500)->text;
    EXPECT_NE(yes.find("Go on printing?"), std::string::npos);
    EXPECT_NE(yes.find("[[YES]"), std::string::npos);
    EXPECT_NE(MakeVorlixText(VorlixMessage::kOverNotchGame, 2, 500)->text.find("[[NO]"), std::string::npos);

    SetRegion('J');
    EXPECT_NE(MakeVorlixText(VorlixMessage::kUsed, 300, 1200)->text.find("円"_sjis), std::string::npos);
    EXPECT_EQ(std::string(GetVorlixUnit()), "円"_sjis);
}

}  // namespace
