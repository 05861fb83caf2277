#include <gtest/gtest.h>

#include "game/core/events/play_events.h"
#include "game/core/time/game_timer.h"
#include "game/view/background/background_view.h"
#include "game/view/background/tunnel.h"
#include "host/zel/missing.h"
#include "tests/support/field_stage.h"

namespace Game {
namespace {

TEST(BackgroundThemes, CoverEveryNumberAndFallBackOnTheFirst) {
    for (int number = 1; number < 110; ++number)
        EXPECT_NE(BuildBackgroundLayers(number).main.package, 20) << number;
    for (const int number : {-1, 0, 110}) {
        const BackgroundDesc main = BuildBackgroundLayers(number).main;
        EXPECT_EQ(main.package, 20);
        EXPECT_EQ(main.scale, 1.5f);
        EXPECT_EQ(main.color, 0xFF000000);
    }
    EXPECT_EQ(BuildBackgroundLayers(9).tunnels, BuildBackgroundLayers(10).tunnels);
    EXPECT_EQ(BuildBackgroundLayers(92).tunnels.size(), 2u);
    EXPECT_EQ(BuildBackgroundLayers(92).postEffects.size(), 2u);
    EXPECT_EQ(BuildBackgroundLayers(102).layers.at(1).labelGroups.size(), 14u);
    EXPECT_EQ(BuildBackgroundLayers(109).main.package, kNoBackgroundPackage);
}

TEST(BackgroundThemes, GiveWayToSpecialSets) {
    EXPECT_EQ(GetSpecialBackgroundId(610, 3, 71), 1);
    EXPECT_EQ(GetSpecialBackgroundId(642, 3, 0), 2);
    EXPECT_EQ(GetSpecialBackgroundId(610, 2, 0), std::nullopt);
    EXPECT_EQ(GetBackgroundLayers(1).layers.at(2).symbol, "bg_blind_ue");
    EXPECT_EQ(GetBackgroundLayers(7).main.package, 20);
}

TEST(Background, FollowsTempoTiltAndSpacing) {
    EXPECT_FLOAT_EQ(CalcBackgroundPlayRate(100, 1), 1);
    EXPECT_FLOAT_EQ(CalcBackgroundPlayRate(200, 1), 1.125f);
    EXPECT_EQ(static_cast<int>(CalcBackgroundLeanFrame(10)), 433);
    EXPECT_EQ(CountTunnelBands(100), 13);
    EXPECT_EQ(CountTunnelBands(50), 15);
}

class BackgroundStage : public test::FieldStage {
protected:
    void Show(BackgroundSet set) {
        const auto clock = MakeDrawTimer(MakeGameTimer(), context->GetHiSpeedParams(), context->GetOffsetParams());
        Build(clock);
        const auto view =
            MakeGameBackgroundView(scene, clock, context->GetHiSpeedParams(),
                                   {context->GetScreenRotation(), context->GetRotationEffectDetail()}, std::move(set));
        components.push_back(view);
        fumenEvents->AddHandler(view);
    }
};

TEST_F(BackgroundStage, TriggersOnceUntilTheChartIsReset) {
    int fired = 0;
    BackgroundSet set = BuildBackgroundLayers(1);
    set.main.onTrigger = [&](QZ2D::CLayer*) { ++fired; };
    Show(set);
    for (const int expected : {1, 2}) {
        fumenEvents->PushEvent(Event::PlayPosition{.progress = 0.1f});
        fumenEvents->PushEvent(Event::PlayPosition{.progress = 0.2f});
        fumenEvents->PushEvent(Event::ChartReset{});
        Step();
        EXPECT_EQ(fired, expected);
    }
}

class SongBackground : public BackgroundStage, public testing::WithParamInterface<int> {};

TEST_P(SongBackground, ShowsInBothGaugeStatesWithNothingMissing) {
    Show(BuildBackgroundLayers(GetParam()));
    fumenEvents->PushEvent(Event::HeldNoteEffect{true});
    const auto draw = [&](bool cleared) {
        fumenEvents->PushEvent(Event::GaugeState{.cleared = cleared});
        for (int frame = 0; frame < 3; ++frame) {
            NextFrame();
            Step();
        }
        return Ink(Render());
    };
    EXPECT_EQ(draw(false).top, 0);
    EXPECT_EQ(draw(true).top, 0);
    EXPECT_EQ(zel::MissingReports(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Themes, SongBackground, testing::Values(0, 1, 2, 4));

}  // namespace
}  // namespace Game
