#include <gtest/gtest.h>

#include <cmath>

#include "game/view/field/field_layers.h"
#include "gamedata/music/music_ids.h"
#include "scene/result/megamix/megamix_result_panel.h"
#include "tests/support/package_stage.h"

namespace {

constexpr int kMegamixResultPackage = 371;
constexpr int kLevelPlatePackage = 179;

TEST(MegamixResult, ATurnsTugOfWarLeansByTheScoreDifference) {
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(9990000, 9984000, 20), 12u);
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(9984000, 9984000, 20), 10u);
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(0, 60000, 20), 0u);
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(10000000, 0, 20), 20u);
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(10000000, 0, 0), 0u);
}

class MegamixResultLayout : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({kLevelPlatePackage, kMegamixResultPackage});
    }
};

// The total points of each player stand under that player's panel, centred on it, and below it.
TEST_F(MegamixResultLayout, EachPlayersTotalStandsUnderThatPlayer) {
    const Game::Field::SharedLayer result = Game::Field::MakeLayer(kMegamixResultPackage, "result_all_megamix", 40);
    result->SetFrameLabel("loop", false, false);
    Advance();
    for (const char* side : {"left", "right"}) {
        const std::string player = std::string("info_player_usr/player_") + side + "_usr";
        const std::string total = std::string("info_turn_usr/num_star_all_") + side + "_usr";
        ASSERT_NE(result->GetMovieClip(player), nullptr) << player;
        ASSERT_NE(result->GetMovieClip(total), nullptr) << total;
        const QZ2D::Bounds panel = result->GetMovieClip(player)->GetScreenBounds();
        const QZ2D::Bounds number = result->GetMovieClip(total)->GetScreenBounds();
        const float panelCentre = (panel.left + panel.right) / 2;
        const float numberCentre = (number.left + number.right) / 2;
        EXPECT_LE(std::abs(numberCentre - panelCentre), (panel.right - panel.left) / 10)
            << side << ": the total's centre " << numberCentre << ", the panel's " << panelCentre;
        EXPECT_GE(number.top, panel.bottom) << side;
    }
}

// A bridge is a part of the generated track: its row names that track, and shows no level plate, which has no chart
// to stand for; a card's row has its own names and plate.
TEST_F(MegamixResultLayout, ABridgesRowNamesTheGeneratedTrackWithoutAPlateAndACardsRowItsOwn) {
    const Game::Field::SharedLayer row = Game::Field::MakeLayer(kMegamixResultPackage, "fuda_turn", 40);
    CKazariFont title;
    title.SetupOnClip(row.get(), "track_title_usr", 39);
    CKazariFont level;
    level.SetupOnClip(row.get(), "track_level_usr/num_usr", 39);
    const QZ2D::CMovieClip* plate = row->GetMovieClip("track_level_usr");
    ASSERT_NE(plate, nullptr);

    CResultAllComponentMegamix::ShowTurnTrack(*row, title, level, {gamedata::kBridgeMusicId, 0});
    EXPECT_EQ(title.GetText(), "[f:12][sz:22]Zudorizidi Ruzurazo / Track Generator");
    EXPECT_FALSE(plate->IsVisible());
    EXPECT_FALSE(level.IsVisible());
    // The hidden plate still holds the level's placeholder, which the text looks for.
    EXPECT_NE(row->GetMovieClip("track_level_usr/num_usr"), nullptr);

    CResultAllComponentMegamix::ShowTurnTrack(*row, title, level, {87, 1});
    EXPECT_NE(title.GetText().find(" / "), std::string::npos);
    EXPECT_EQ(title.GetText().find("Zudorizidi"), std::string::npos);
    EXPECT_TRUE(plate->IsVisible());
    EXPECT_TRUE(level.IsVisible());
    EXPECT_EQ(level.GetText().rfind("[f:11][sz:24]", 0), 0u) << level.GetText();
}

// A row slides into its place as the result opens: its texts are cut by that place.
TEST_F(MegamixResultLayout, ATurnsTextsAreCutByTheRowsPlace) {
    const Game::Field::SharedLayer row = Game::Field::MakeLayer(kMegamixResultPackage, "fuda_turn", 40);
    const QZ2D::Rect place{48, 900, 984, 84};
    const CResultAllComponentMegamix::TurnTexts texts = CResultAllComponentMegamix::MakeTurnTexts(*row, place);
    for (const auto& text : texts) {
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetClipRect(), std::optional<QZ2D::Rect>(place));
    }
}

}  // namespace
