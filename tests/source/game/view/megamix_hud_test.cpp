#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "assets/pictures/loose_pictures.h"
#include "game/view/hud/megamix_hud.h"
#include "game/view/hud/megamix_jacket_preview.h"
#include "game/view/hud/megamix_music_selector.h"
#include "game/view/hud/megamix_track_info.h"
#include "game/view/hud/megamix_tw_gauge.h"
#include "game/view/hud/panel_parts.h"
#include "gamedata/music/music_ids.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"
#include "platform/text/format.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "tests/support/package_stage.h"

namespace Game::Hud {
namespace {

constexpr std::int64_t kFrameNs = 16666667;

TEST(MegamixTwGauge, RollsASixthOfTheWayAndShowsItsThreeStages) {
    HudMegamixTwGauge gauge(Field::MakeLayer(kMegamixPackage, "megamix_main", 0), "egauge_usr");
    gauge.SetTarget(HudMegamixTwGauge::kFull);
    gauge.Update(kFrameNs);
    EXPECT_EQ(gauge.GetCurrent(), 666666);
    EXPECT_EQ(gauge.GetBarFrame(), 53u);
    for (int frame = 0; frame < 200; ++frame)
        gauge.Update(kFrameNs);
    EXPECT_EQ(gauge.GetCurrent(), HudMegamixTwGauge::kFull);
    EXPECT_EQ(gauge.GetBarFrame(), 240u);

    const struct {
        std::int32_t value;
        std::uint32_t frame;
    } stages[] = {{999999, 79}, {1000000, 80}, {2500000, 160}, {0, 0}};
    for (const auto& stage : stages) {
        HudMegamixTwGauge at(Field::MakeLayer(kMegamixPackage, "megamix_main", 0), "egauge_usr");
        at.SetTarget(stage.value);
        for (int frame = 0; frame < 400 && at.GetCurrent() != stage.value; ++frame)
            at.Update(kFrameNs);
        EXPECT_EQ(at.GetBarFrame(), stage.frame) << stage.value;
    }
    // A gap smaller than the least step closes in one frame.
    HudMegamixTwGauge near(Field::MakeLayer(kMegamixPackage, "megamix_main", 0), "egauge_usr");
    near.SetTarget(5);
    near.Update(kFrameNs);
    EXPECT_EQ(near.GetCurrent(), 5);
    // The share is a product of floats: 132 x 8,333,333 x 1e-8 comes to 11 in floats, 10.99... otherwise.
    HudMegamixTwGauge fast(Field::MakeLayer(kMegamixPackage, "megamix_main", 0), "egauge_usr");
    fast.SetTarget(132);
    fast.Update(8333333);
    EXPECT_EQ(fast.GetCurrent(), 11);
}

class MegamixStage : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({179, 324, kMegamixPackage});
    }
};

TEST_F(MegamixStage, TheTrackInfoStartsWithoutScoreMarksAndACountersEffectStandsStill) {
    const SharedLayer hud = Field::MakeLayer(kMegamixPackage, "megamix_main", 41);
    const HudMegamixTrackInfo info(0, false, hud, 42, 43, 44, 45);
    for (const char* mark : {"mm_star_usr/score_l_hidari_usr", "mm_star_usr/score_l_migi_usr",
                             "mm_star_usr/score_r_hidari_usr", "mm_star_usr/score_r_migi_usr"}) {
        ASSERT_NE(hud->GetMovieClip(mark), nullptr) << mark;
        EXPECT_FALSE(hud->GetMovieClip(mark)->IsVisible()) << mark;
    }

    const SharedLayer side = Field::MakeLayer(kMegamixPackage, "mm_side", 42);
    HudMegamixTrackInfo::PointCounter counter(side, "num_left_usr", "eff_left_usr");
    counter.ShowLevel(2, true);
    Advance();
    EXPECT_FALSE(side->GetMovieClip("eff_left_usr")->IsPlaying());
    counter.ShowAdded(3);
    Advance();
    EXPECT_TRUE(side->GetMovieClip("eff_left_usr")->IsPlaying());
}

// The glyphs that the battle's load prepares on its own thread are those that the track info and the candidates draw
// a card's title, its level and the turn with: their first draw then gives each its chip, as it would have, and
// rasterises none.
TEST_F(MegamixStage, TheCardsGlyphsPreparedByTheLoadAreNotRasterisedAgainAsTheyAreFirstDrawn) {
    constexpr std::string_view kCountedAs = "megamix panels drawn";
    constexpr int kNewCharacters = 20;
    const std::vector<MegamixMusicKey> cards = {{87, 1}, {90, 2}, {272, 1}};
    ASSERT_TRUE(zel::AreAllocationsCounted());
    const zel::CountingName counted(kCountedAs);
    enum class Glyphs { New, Prepared, Cached };
    const auto draw = [&](Glyphs glyphs) {
        if (glyphs != Glyphs::Cached)
            FontEx::ReleaseStaticFontSets();
        const FontSet& font = FontEx::GetStaticFontSet();
        if (glyphs == Glyphs::Prepared)
            std::thread([&] { PrepareMegamixHudGlyphs(cards); }).join();
        const int chipsBefore = font.GetCachedCount();
        const std::int64_t before = zel::CountedAllocations(kCountedAs);
        {
            const zel::AllocationsCountedAs drawing(counted);
            HudMegamixTrackInfo info(0, false, Field::MakeLayer(kMegamixPackage, "megamix_main", 41), 42, 43, 44, 45);
            HudMegamixMusicSelector selector(46);
            info.SetTitle(cards[1]);
            info.SetTurn(12);
            selector.Show(cards);
            for (int frame = 0; frame < 2; ++frame) {
                Advance();
                info.Update();
                selector.Update();
                info.Draw();
                selector.Draw();
                Render();
            }
        }
        return std::pair(zel::CountedAllocations(kCountedAs) - before, font.GetCachedCount() - chipsBefore);
    };
    const auto [rasterising, chips] = draw(Glyphs::New);
    const auto [cached, cachedChips] = draw(Glyphs::Cached);
    const auto [prepared, preparedChips] = draw(Glyphs::Prepared);
    EXPECT_GE(chips, kNewCharacters);
    EXPECT_EQ(cachedChips, 0);
    EXPECT_EQ(preparedChips, chips);
    // In these faces and sizes a glyph rasterised is some 26 calls, and its chip given about as many: the prepared
    // draw spares the first for every glyph, and gives each its chip as the drawing with a full cache does not.
    EXPECT_GE(rasterising - prepared, 25 * chips);
    EXPECT_GE(prepared - cached, 10 * chips);
}

bool Overlap(const QZ2D::Bounds& a, const QZ2D::Bounds& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The four candidates of the next piece stand over the foot of the field: none of them, nor one lifted by a first
// press, covers a player's panel or the kastro gauge with its level.
TEST_F(MegamixStage, TheCandidatesStandClearOfThePlayersPanelsAndTheKastroGauge) {
    constexpr float kLift = 24;
    const SharedLayer hud = Field::MakeLayer(kMegamixPackage, "megamix_main", 41);
    const SharedLayer tray = Field::MakeLayer(kMegamixPackage, "mm_select", 42);
    hud->SetFrameLabel("loop", false, false);
    tray->SetFrameLabel("select_wait", false, false);
    Advance();
    for (int candidate = 1; candidate <= 4; ++candidate) {
        const std::string name = FormatString("mm_jk0%d_usr", candidate);
        ASSERT_NE(tray->GetMovieClip(name), nullptr) << name;
        QZ2D::Bounds box = tray->GetMovieClip(name)->GetScreenBounds();
        ASSERT_GT(box.bottom - box.top, 200) << name;
        box.top -= kLift;
        for (const char* part : {"player_l_usr", "player_r_usr", "egauge_usr", "egauge_usr/gauge_twlv_usr"}) {
            ASSERT_NE(hud->GetMovieClip(part), nullptr) << part;
            const QZ2D::Bounds other = hud->GetMovieClip(part)->GetScreenBounds();
            EXPECT_FALSE(Overlap(box, other))
                << name << " from " << box.top << " and " << part << " down to " << other.bottom;
        }
    }
}

class MegamixHudStage : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({19, 179, 316, 317, 324, 325, 333});
    }
};

TEST_F(MegamixHudStage, BothPlayerPanelsShowTheirRankAndTheKastroMarkWaitsHiddenAtItsWayOut) {
    MegamixHudSetup setup;
    setup.players[0] = {.name = "INKWELL", .rank = {12, 4, 1, 2}};
    setup.players[1] = {.name = "CPU", .rank = {3, 1, 0, 0}};
    const std::shared_ptr<IMegamixHudView> view = MakeMegamixHudView(setup, nullptr);
    const QZ2D::CLayerBase& main = view->GetMainLayer();
    for (const char* plate : {"player_l_usr/rank_usr", "player_r_usr/rank_usr"}) {
        ASSERT_NE(main.GetMovieClip(plate), nullptr) << plate;
        EXPECT_TRUE(main.GetMovieClip(plate)->IsVisible()) << plate;
    }
    const QZ2D::CMovieClip* mark = main.GetMovieClip("set_user");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->IsVisible());
    EXPECT_TRUE(mark->IsPastLabel("set_out"));
}

// Outside a session the rival's panel shows the computer's crew; in a session, local or online, the rival's own. A
// crew's icon is held while a panel shows it.
TEST_F(MegamixHudStage, TheRivalsPanelShowsTheComputersCrewOnlyOutsideASession) {
    constexpr int kOwnCrew = 7;
    constexpr int kRivalCrew = 14;
    const auto shown = [](qz2d::VemTexturePtr icon) { return icon.use_count() > 1; };
    ASSERT_NE(GetCrewIconPath(kOwnCrew, 0), GetCrewIconPath(kRivalCrew, 0));
    MegamixHudSetup setup;
    setup.players[0] = {.name = "INKWELL", .crewId = kOwnCrew};
    setup.players[1] = {.name = "ROOK", .crewId = kRivalCrew};
    for (const bool session : {false, true}) {
        setup.session = session;
        const std::shared_ptr<IMegamixHudView> view = MakeMegamixHudView(setup, nullptr);
        EXPECT_TRUE(shown(LoadCrewIconTexture(kOwnCrew, 0))) << session;
        EXPECT_EQ(shown(LoadCrewIconTexture(kRivalCrew, 0)), session);
        EXPECT_EQ(shown(LoadCrewIconTextureByName(kComputerCrewIcon)), !session);
    }
}

// In a battle of three the third cabinet sits on the same side as the second: a pick is the own one by the player's
// id, not by the side, and slides in from the left on the picker's cabinet alone.
TEST_F(MegamixHudStage, OnlyThePickersOwnCabinetShowsAPickAsItsOwn) {
    using State = HudMegamixJacketPreview::MusicPreviewPanel::State;
    const struct {
        std::uint32_t ownId, side, chooser;
        State expected;
    } cases[] = {{2, kRedSide, 1, State::InRight},
                 {2, kRedSide, 2, State::InLeft},
                 {1, kRedSide, 1, State::InLeft},
                 {0, kBlueSide, 1, State::InRight},
                 {0, kBlueSide, 0, State::InLeft}};
    for (const auto& c : cases) {
        HudMegamixJacketPreview preview(c.ownId, c.side, 40, 41, 41);
        preview.Request(HudMegamixJacketPreview::kNobody, {87, 1});
        preview.Request(c.chooser, {90, 1});
        ASSERT_NE(preview.GetNext(), nullptr);
        EXPECT_EQ(preview.GetNext()->GetState(), c.expected) << c.ownId << " " << c.chooser;
    }
}

// A bridge has no chart of its own: its panel shows no level plate and no level, and the card shown after it in the
// same panel has its plate again.
TEST_F(MegamixStage, ABridgesPanelShowsNoLevelAndTheNextCardsHasItsPlate) {
    HudMegamixJacketPreview::MusicPreviewPanel panel(40, 41, 41);
    const QZ2D::CMovieClip* plate = panel.GetLayer().GetMovieClip("level_usr/level_usr");
    ASSERT_NE(plate, nullptr);
    panel.SetMusic({static_cast<std::uint32_t>(gamedata::kBridgeMusicId), 0});
    EXPECT_FALSE(plate->IsVisible());
    EXPECT_FALSE(panel.GetLevel().IsVisible());
    panel.SetMusic({87, 1});
    EXPECT_TRUE(plate->IsVisible());
}

}  // namespace
}  // namespace Game::Hud
