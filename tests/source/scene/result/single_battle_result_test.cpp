/*
 * Checks the rules behind a battle's result screen that need no layers: who won, which colour a
 * panel has, how a track's row is marked and titled, and how arena rate moves. The functions are
 * static or free and get their input as arguments, so the tests need no fixture and no order among
 * themselves. The one lookup in shared tables is that of a special chart's title.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gamedata/battle/arena_progress.h"
#include "gamedata/battle/megamix_progress.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "scene/result/panels/arena_rankup_window.h"
#include "scene/result/panels/rankup_settlement.h"
#include "scene/result/single/battle_track_row.h"
#include "scene/result/single/single_battle_result_panel.h"

namespace {

using Outcome = CResultAllComponentSingleBattle::Outcome;

// Slot 0 is the own seat and slot 1 the rival's; swapping the two slot arguments of DecideOutcome
// looks at the same stage from the other side.
FinishedStage StageWithPoints(int ownPoints, int rivalPoints) {
    FinishedStage stage;
    stage.results = {{.slot = 0, .totalPoints = ownPoints}, {.slot = 1, .totalPoints = rivalPoints}};
    return stage;
}

TEST(SingleBattleResult, TheLastStagesSetPointsDecideAndEqualPointsDraw) {
    const struct {
        int own;
        int rival;
        Outcome outcome;
    } cases[] = {{2, 1, Outcome::Win}, {1, 2, Outcome::Lose}, {1, 1, Outcome::Draw}, {0, 0, Outcome::Draw}};
    for (const auto& c : cases) {
        // The first stage is level at 0:0, so a decision taken from it would be a draw in each
        // case; a win at 2:1 can only come from the last stage.
        const std::vector<FinishedStage> stages{StageWithPoints(0, 0), StageWithPoints(c.own, c.rival)};
        EXPECT_EQ(CResultAllComponentSingleBattle::DecideOutcome(stages, 0, 1), c.outcome) << c.own << ":" << c.rival;
        // Seen from the other seat the outcome turns round.
        const Outcome other = CResultAllComponentSingleBattle::DecideOutcome(stages, 1, 0);
        EXPECT_EQ(other == Outcome::Draw, c.outcome == Outcome::Draw);
    }
    // Without any stage there is no last one to read, and the outcome falls back to a draw.
    EXPECT_EQ(CResultAllComponentSingleBattle::DecideOutcome({}, 0, 1), Outcome::Draw);
}

TEST(SingleBattleResult, PanelColoursComeFromTheTeamOrTheSeat) {
    // With both team numbers 0 the seat decides: seat 0 has the full blue channel, seat 1 the full
    // red one.
    const QZ2D::ColorF blue = CResultAllComponentSingleBattle::GetPanelColour(0, 0, 0);
    const QZ2D::ColorF pink = CResultAllComponentSingleBattle::GetPanelColour(0, 0, 1);
    EXPECT_FLOAT_EQ(blue.b, 1.0f);
    EXPECT_FLOAT_EQ(pink.r, 1.0f);
    // The second team number counts when the first is none; team 3 is ffFDCF18.
    const QZ2D::ColorF team = CResultAllComponentSingleBattle::GetPanelColour(0, 3, 1);
    // The channels are scaled to 0..1: fd is 253, which gives about 0.992, and 18 is 24, which
    // gives about 0.094.
    EXPECT_NEAR(team.r, 0xfd / 255.0f, 1e-4);
    EXPECT_NEAR(team.b, 0x18 / 255.0f, 1e-4);
    // A number beyond the table, as a peer may send it, is no colour.
    const QZ2D::ColorF beyond = CResultAllComponentSingleBattle::GetPanelColour(9, 0, 1);
    EXPECT_FLOAT_EQ(beyond.r, pink.r);
    EXPECT_FLOAT_EQ(beyond.g, pink.g);
}

TEST(SingleBattleResult, ATrackIsMarkedByItsPoints) {
    // The points are held within the symbols 1 to 4: 0 is raised to point_1 and 7 is lowered to
    // point_4.
    EXPECT_STREQ(scene::BattleTrackRow::PointSymbol(0), "point_1");
    EXPECT_STREQ(scene::BattleTrackRow::PointSymbol(1), "point_1");
    EXPECT_STREQ(scene::BattleTrackRow::PointSymbol(3), "point_3");
    EXPECT_STREQ(scene::BattleTrackRow::PointSymbol(7), "point_4");
}

}  // namespace

namespace {

TEST(SingleBattleResult, ATrackRowNamesAChartByItsOwnTitleAndKeepsTheDatabaseEscape) {
    MusicInfoEntry named;
    named.id = 26;
    named.display_title = "Plain";
    // The expected title is read from the same table that the row uses, so the test does not
    // depend on its wording.
    const gamedata::SpecialChart* own = gamedata::FindSpecialChart(26, gamedata::kChartFourthTier);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(scene::BattleTrackRow::TitleText(&named, gamedata::kChartFourthTier),
              "[f:12][sz:22][c:FFFFFF]" + std::string(own->title));
    EXPECT_EQ(scene::BattleTrackRow::TitleText(&named, 0), "[f:12][sz:22][c:FFFFFF]Plain");
    // The database escaped the bracket once already; a second escape would show two of them.
    MusicInfoEntry bracketed;
    bracketed.id = 5;
    bracketed.display_title = "[[Edge]";
    EXPECT_EQ(scene::BattleTrackRow::TitleText(&bracketed, 0), "[f:12][sz:22][c:FFFFFF][[Edge]");
    // A track without a database entry keeps the font, size and colour tags and has an empty name
    // after them.
    EXPECT_EQ(scene::BattleTrackRow::TitleText(nullptr, 0), "[f:12][sz:22][c:FFFFFF]");
}

TEST(ArenaRankup, TheGaugeMovesTwentyFiveAFrameEitherWay) {
    int shown = 9800;
    int frames = 0;
    while (shown != 10000) {
        shown = CResultArenaRankupWindow::StepGauge(shown, 10000);
        ++frames;
    }
    // The distance is 200, and 200 / 25 is 8 frames.
    EXPECT_EQ(frames, 8);
    // Only 10 are left here, less than a step, so the gauge lands on the target instead of passing
    // it to 75.
    EXPECT_EQ(CResultArenaRankupWindow::StepGauge(100, 90), 90);
    EXPECT_EQ(CResultArenaRankupWindow::StepGauge(100, 0), 75);
}

// Traced with 20 points: a tie gives 20 / 2 = 10, and against a computer 20 / 4 = 5.
TEST(ArenaRankup, AMegamixTieHalvesThePointsAndQuartersThemAgainstAComputer) {
    const std::vector<gamedata::MegamixResult> tie{{.slot = 0, .totalPoints = 20}, {.slot = 1, .totalPoints = 20}};
    EXPECT_EQ(scene::CalcMegamixRateChange(tie, 0, false), 10);
    EXPECT_EQ(scene::CalcMegamixRateChange(tie, 1, false), 10);
    EXPECT_EQ(scene::CalcMegamixRateChange(tie, 0, true), 5);
    // Slot 1 comes first in the list, so the player has to be found by the slot and not by the
    // index. The winner gets the full 24, or 12 against a computer; the last gets a quarter, 12 /
    // 4 = 3.
    const std::vector<gamedata::MegamixResult> won{{.slot = 1, .totalPoints = 24}, {.slot = 0, .totalPoints = 12}};
    EXPECT_EQ(scene::CalcMegamixRateChange(won, 1, false), 24);
    EXPECT_EQ(scene::CalcMegamixRateChange(won, 0, false), 3);
    EXPECT_EQ(scene::CalcMegamixRateChange(won, 1, true), 12);
    // A player who is neither first nor last, or a battle without results, changes nothing.
    EXPECT_EQ(scene::CalcMegamixRateChange(won, 3, false), 0);
    EXPECT_EQ(scene::CalcMegamixRateChange({}, 0, false), 0);
}

}  // namespace
