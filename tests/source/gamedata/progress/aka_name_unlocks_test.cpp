#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A title's flag is its id past the flags of the title parts: an id below 0 would name another flag, one near the top
// of the range none at all. Both ends of the range are titles.
TEST_F(AkaNameUnlocks, ATitleWhoseIdHasNoFlagOfItsOwnIsLeftOutAndNamed) {
    sandbox.Put("/data/others/akaname_unlock.xml",
                "<akaname_unlock>"
                "<title id='-99000' kind='14' params='1' parts='0 20005 30007'/>"
                "<title id='-1' kind='14' params='1' parts='0 20005 30007'/>"
                "<title id='0' kind='14' params='1' parts='0 20005 30007'/>"
                "<title id='2147483647' kind='14' params='1' parts='0 20005 30007'/>"
                "<title id='2147383648' kind='14' params='1' parts='0 20005 30007'/>"
                "<title id='2147383647' kind='14' params='1' parts='0 20005 30007'/>"
                "<title id='2' kind='14' params='1' parts='0 20006 30006'/>"
                "</akaname_unlock>");
    Boot();
    std::vector<int> ids;
    for (const gamedata::TitleDefinition& title : GetTitleDefinitions())
        ids.push_back(title.titleId);
    EXPECT_EQ(ids, (std::vector<int>{0, 2147383647, 2}));
    for (const char* const id : {"-99000", "-1", "2147483647", "2147383648"})
        EXPECT_TRUE(log.Contains(std::string("title ") + id + " is outside 0 to 2147383647; it is left out")) << id;
    SetPlayerParamBit(100002);
    ASSERT_EQ(GetTitleDefinitions().size(), 3u);
    EXPECT_TRUE(gamedata::IsTitleGiven(GetTitleDefinitions()[2]));
}

}  // namespace
