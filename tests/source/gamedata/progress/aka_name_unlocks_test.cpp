#include <gtest/gtest.h>

#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/aka_name_unlocks.h"
#include "platform/text/sjis.h"
#include "tests/support/game_data_fixture.h"

namespace {

class AkaNameUnlocks : public test::GameDataTest {
protected:
    AkaNameUnlocks() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }

    static std::string Text() {
        FixedFormatString<256> text;
        BuildUnlockableAkaNameText(text);
        return text.c_str();
    }
};

TEST_F(AkaNameUnlocks, TheTableNamesWholeTitlesOfKnownWords) {
    ASSERT_GE(GetTitleDefinitions().size(), 10u);
    for (const gamedata::TitleDefinition& title : GetTitleDefinitions()) {
        EXPECT_NE(title.condition.kind, ConditionKind::Never) << title.titleId;
        EXPECT_FALSE(BuildTitle(title.parts).empty()) << title.titleId;
    }
}

TEST_F(AkaNameUnlocks, OffersWhatTheConditionsAllowUntilTheTitleIsGiven) {
    // Before any update, and for a player whom nothing unlocks, the heading stands alone.
    EXPECT_EQ(Text(), "二つ名: "_sjis);

    gamedata::GetPlayerInfo().playCount = 2;
    UpdateAkaNameUnlocks();
    EXPECT_EQ(Text(), std::string("二つ名: "_sjis) + "Swift Drummer / Heron in Training");

    SetPlayerParamBit(100001);
    UpdateAkaNameUnlocks();
    EXPECT_EQ(Text(), std::string("二つ名: "_sjis) + "Heron in Training");
}

}  // namespace
