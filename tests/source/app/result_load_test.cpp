#include <gtest/gtest.h>

#include <string>

#include "app/scene_registry.h"
#include "gamedata/player/player_info.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/result/arena/arena_result_panel.h"
#include "scene/result/megamix/megamix_result_panel.h"
#include "scene/result/standard/standard_result_panel.h"
#include "tests/support/game_run.h"
#include "ui/profile/skill_panel.h"

namespace {

// The battles' results show texts in sizes that the scenes before them seldom lay out on the main screen: a panel's
// load lays them out, so that the result's load makes the set's texture as tall as they need and the frame that first
// shows them gives no texture its storage.
TEST(ResultLoad, ABattlePanelsLoadLaysOutTheTextsOfItsOwnSizesThatItShowsFirst) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        FontSet& font = FontEx::GetStaticFontSet();
        gamedata::GetPlayerInfo().name = "QUILL";
        CResultAllComponentMegamix().LoadData();
        // A turn's number, its track's level and both scores, the players' names and the winner's banner.
        for (const char* text : {"[f:11][sz:44]12", "[f:11][sz:24]07", "[f:11][c:FFFFFF][sz:28]09927536",
                                 "[f:11][sz:54]QUILL", "[f:11][sz:73]QUILL"})
            EXPECT_FALSE(font.LayoutText(text).newGlyphs) << text;

        // The arena's last result shows the own name in its summary: no stage is left to play here either.
        gamedata::GetPlayerInfo().name = "MARROW";
        CResultAllComponentArena().LoadData();
        EXPECT_FALSE(font.LayoutText("[f:11][sz:73]MARROW").newGlyphs);
    });
}

// The result lays out the names that its panels' skill panels draw while it loads: the frame that makes a panel then
// rasterises none of their glyphs.
TEST(ResultLoad, ThePanelsNameTheSkillNamesThatTheirSkillPanelsDrawAsTheyAreMade) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        PlayerInfo& player = gamedata::GetPlayerInfo();
        player.skillLevel = 4;
        player.skillNameId = 4;
        StageRecord stage;
        stage.musicId = 87;
        stage.partnerCount = 1;
        stage.partners[0].display.skillLevel = 6;
        stage.partners[0].display.skillNameId = 6;
        stage.partners[0].display.skillType = 1;
        gamedata::GetStageResults().AddStage(stage);

        const std::shared_ptr<FontSet> font = ui::HoldSkillPanelFont();
        CResultAllComponentCommon panel;
        std::vector<std::string> names;
        panel.CollectSkillPanelNames(names);
        EXPECT_EQ(names.size(), 2u) << "the player's and the member's";
        for (const std::string& name : names)
            font->LayoutText(name);
        const int laidOut = font->GetCachedCount();
        panel.LoadData();
        ASSERT_TRUE(panel.Create());
        EXPECT_EQ(font->GetCachedCount(), laidOut);
        gamedata::GetStageResults().Reset();
    });
}

}  // namespace
