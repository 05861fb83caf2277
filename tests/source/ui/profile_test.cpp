/*
 * Checks the profile's rules on worked values: the titles that a bit mask yields, the kind of step
 * that a rating change counts as, and the way rows from the service extend and override the skill
 * level table.
 */
#include <gmock/gmock.h>

#include "gamedata/player/skill_level_texts.h"
#include "ui/profile/kelvance_component.h"
#include "ui/profile/player_titles.h"
#include "ui/profile/skill_panel.h"

TEST(Profile, TitlesFollowTheirPrecedence) {
    using enum PlayerTitleKind;
    // ElementsAre also fixes the order of the titles, which has to come from the decoder because a
    // mask carries none.
    EXPECT_THAT(ui::DecodePlayerTitles(1 << 2 | 1 << 3 | 1 << 12 | 1 << 8).floor,
                testing::ElementsAre(Music, Jacket, Panel, ZedizozCard));
    EXPECT_EQ(ui::DecodePlayerTitles(1 << 7).main, WithMusic);
    EXPECT_THAT(ui::DecodePlayerTitles(1 << 7 | 1 << 2).floor, testing::ElementsAre(Music));
    EXPECT_EQ(ui::DecodePlayerTitles(1 << 9 | 1 << 5 | 1 << 2).main, Artist);
}

TEST(Profile, ARatingsChangeIsItsLargestStep) {
    using enum CKelvanceComponent::ChangeKind;
    // The boundary crossed decides, not the size of the gain: one point that reaches 15000 is a
    // ClassUp, while 260 points from 14000 are only a StarUp.
    EXPECT_EQ(CKelvanceComponent::GetChangeKind(14999, 15000), ClassUp);
    EXPECT_EQ(CKelvanceComponent::GetChangeKind(14000, 14260), StarUp);
    EXPECT_EQ(CKelvanceComponent::GetChangeKind(14000, 14100), Rise);
    EXPECT_EQ(CKelvanceComponent::GetChangeKind(14100, 14100), None);
    EXPECT_EQ(GetKelvanceStarName(23), "star_silver_4");
    EXPECT_EQ(GetKelvanceStarName(24), "star_gold_1");
}

TEST(Profile, TheServiceExtendsTheSkillLevelsWithinBounds) {
    SkillLevelPanelStyles table{.styles = {{0, {}, {"[a]", "[b]"}}}, .levels = {{}}};
    // Only level 25 is taken, as 2000000000 is out of bounds and "ten" is no number, so the table
    // grows from one entry to 26, for levels 0 to 25. The quotes keep the comma inside the text
    // A,B.
    gamedata::ApplySkillLevelRows(table, "2000000000,1,x,,\r\nten,1,x,,\r\n25,3,\"A,B\",[pos:1,2],[sz:9]\r\n", 1 << 30);
    ASSERT_EQ(table.levels.size(), 26u);
    EXPECT_EQ(BuildSkillLevelText(table, 25, false, 3), "[a][pos:1,2]A,B");
    // The row for level -1 reaches level 25 too: its [q] replaces [sz:9], while its empty fields
    // leave the text A,B alone.
    gamedata::ApplySkillLevelRows(table, "-1,,,[p],[q]", 1);
    EXPECT_EQ(BuildSkillLevelText(table, 25, true), "[b][q]A,B");
    EXPECT_EQ(ui::GetSkillFrameSymbol(1, 2), "frame_god_gold");
    EXPECT_EQ(ui::GetSkillFrameSymbol(2, 5), "frame_normal_none");
}
