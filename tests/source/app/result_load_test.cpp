#include <gtest/gtest.h>

#include <string>

#include "app/scene_registry.h"
#include "app/scene_start.h"
#include "framework/process.h"
#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/player_info.h"
#include "gamedata/stage/stage_record.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/display/monitors.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/result/arena/arena_result_panel.h"
#include "scene/result/megamix/megamix_result_panel.h"
#include "scene/result/standard/standard_result_panel.h"
#include "tests/support/game_run.h"
#include "tests/support/sandbox.h"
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

// The standard panel's load lays out what its players' panels, its rating and its blocks show, each in its font set:
// the names, the locations and the titles, and the figures of the scores, the rating and the blocks.
TEST(ResultLoad, TheStandardPanelsLoadLaysOutThePlayersPanelsTextsInTheirFontSets) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        gamedata::GetPlayerInfo().name = "QUILL";
        StageRecord stage;
        stage.musicId = 87;
        stage.display.location = "OSPREY ROW";
        stage.partnerCount = 1;
        stage.partners[0].memberId = 7;
        stage.partners[0].display.name = "MARROW";
        stage.partners[0].display.location = "KESTREL HALL";
        gamedata::GetStageResults().AddStage(stage);

        CResultAllComponentCommon().LoadData();
        FontSet& main = FontEx::GetStaticFontSet();
        for (const char* text : {"[f:11][sz:34]QUILL", "[f:11][sz:28]MARROW", "[f:11][sz:24]09626865",
                                 "[f:11][c:FFFFFF][sz:20]4.075", "[f:12][sz:18]10110PCB"})
            EXPECT_FALSE(main.LayoutText(text).newGlyphs) << text;
        for (const char* text : {"[sz:16]OSPREY ROW", "KESTREL HALL"})
            EXPECT_FALSE(GetSharedF12TextFont().LayoutText(text).newGlyphs) << text;
        gamedata::GetStageResults().Reset();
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

// The same in the scene, whose load lays the names out: the frames that make the standard panel, or an arena set's
// panel and the standard view behind it, rasterise none of the skill panels' glyphs; nor, on the newer cabinet, those
// of the arena's page on the touch screen.
TEST(ResultLoad, TheScenesFramesAfterItsLoadRasteriseNoSkillName) {
    struct OneRival final : gamedata::IBattleMatchingSource {
        gamedata::BattleMatching GetMatching(bool) const override { return matching; }
        gamedata::BattleMatching matching;
    } rival;
    rival.matching.members[1] = {
        .record = {.present = true, .name = "RIVAL", .skillLevel = 9, .skillType = 1, .skillNameId = 9},
        .joined = true};
    test::GameRun game;
    game.options.cabinet = display::Cabinet::Wlk;
    game.Run([&](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        PlayerInfo& player = gamedata::GetPlayerInfo();
        player.skillLevel = 4;
        player.skillNameId = 4;
        StageRecord stage;
        stage.musicId = 87;
        stage.partnerCount = 1;
        stage.partners[0].display.skillLevel = 6;
        stage.partners[0].display.skillNameId = 6;
        gamedata::GetStageResults().AddStage(stage);
        for (const bool arena : {false, true}) {
            SCOPED_TRACE(arena ? "arena" : "standard");
            if (arena) {
                gamedata::SetBattleMatchingSource(&rival);
                gamedata::GetCreditState().gameMode = gamedata::GameMode::ArenaBattle;
                CBattleProgressData& battle = *GetBattleProgressData();
                battle.requestedKind = ArenaMatchingMode::ArenaLocal;
                battle.Start(0, 2, {0, 1}, 1);
                battle.GetArenaProgress()->SetStageCandidates({{0, {{87, 2}}}, {1, {{90, 2}}}}, {});
                battle.GetArenaProgress()->AddStageResult({{0, {9'000'000, 4'000}}, {1, {8'000'000, 3'000}}});
            }
            // The panels are made in the frames after the one that sees the load end.
            const test::LogCapture log;
            app::RequestSceneStart(framework::SceneId::Result);
            ASSERT_GE(test::RunUntil(app,
                                     [&] {
                                         if (app::IsSceneStartPending())
                                             app::UnwindForSceneStart();
                                         return framework::FindProcess(framework::SceneId::Result) &&
                                                log.Contains("LoadThread end.");
                                     }),
                      0);
            const std::shared_ptr<FontSet> font = ui::HoldSkillPanelFont();
            const int laidOut = font->GetCachedCount();
            EXPECT_GT(laidOut, 0) << "the load laid out no skill name";
            const FontSet& subScreen = FontEx::GetStaticFontSet(FontEx::Screen::Sub);
            const int subLaidOut = subScreen.GetCachedCount();
            constexpr int kPanelFrames = 240;
            for (int frame = 0; frame < kPanelFrames; ++frame)
                app.RunFrame();
            ASSERT_NE(framework::FindProcess(framework::SceneId::Result), nullptr);
            EXPECT_EQ(font->GetCachedCount(), laidOut);
            if (arena) {
                EXPECT_EQ(subScreen.GetCachedCount(), subLaidOut) << "the touch screen's page";
            }
        }
        gamedata::SetBattleMatchingSource(nullptr);
    });
}

}  // namespace
