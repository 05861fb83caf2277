#include "ui/profile/appeal_card_font.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "host/zel/env.h"
#include "tests/support/text_stage.h"

namespace {

class AppealCardFont : public test::TextStage {
protected:
    void SetUp() override {
        TextStage::SetUp();
        CreateGameDataRegistry();
    }
    void TearDown() override {
        gamedata::DestroyGameDataRegistry();
        TextStage::TearDown();
    }
};

// Every message of the catalogue is in the set before a slot draws it, and the layout is done only once.
TEST_F(AppealCardFont, HoldsTheCataloguesMessagesFromTheFirstCall) {
    const auto& catalogue = gamedata::GameData<CAppealCardInfoGameData>();
    ASSERT_FALSE(catalogue.GetDefaultList().empty());
    FontSet& set = GetAcmFont();
    const int cached = set.GetCachedCount();
    EXPECT_GT(cached, 0);
    const AppealCardInfo& card = catalogue.GetDefaultList().front();
    EXPECT_FALSE(
        set.LayoutText("[ds:0][dsc:373737][sz:16][p:-1][c:ffffff]" + std::string(card.GetShownMessage(0))).newGlyphs);
    EXPECT_EQ(&GetAcmFont(), &set);
    EXPECT_EQ(set.GetCachedCount(), cached);
    EXPECT_EQ(m_log.Count("AppealCardMessage Font TextureUsage = "), 2);
}

// In Korea the messages read in Korean, which the set draws with its Korean face rather than as code page 932.
TEST_F(AppealCardFont, DrawsTheKoreanMessagesInKorea) {
    zel::SetEnvString("/env/profile/soft_id_code", "QXR:K:F:A:2026010100");
    EXPECT_GT(GetAcmFont().GetCachedCount(), 0);
    EXPECT_EQ(m_log.Count("unknown character"), 0);
}

}  // namespace
