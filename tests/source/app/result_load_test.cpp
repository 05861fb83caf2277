#include <gtest/gtest.h>

#include <string>

#include "app/scene_registry.h"
#include "gamedata/player/player_info.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/result/arena/arena_result_panel.h"
#include "scene/result/megamix/megamix_result_panel.h"
#include "tests/support/game_run.h"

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

}  // namespace
