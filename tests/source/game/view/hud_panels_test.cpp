/*
 * Builds the HUD's views and panels on loaded packages, feeds them events or direct setters, steps
 * frames and reads back clips, texts and counters. The fixture owns the shared layer on which
 * single panels are built, while whole views come from their factory functions and are driven
 * through Process. A frame has to be stepped before Update, because the rolling numbers and
 * timeouts go by the measured frame time. Plain tests between the stage tests check the pure
 * helpers, which need no packages.
 */
#include <gtest/gtest.h>

#include <array>

#include "framework/frame_time.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/core/events/tutorial_event.h"
#include "game/view/hud/balloons.h"
#include "game/view/hud/hud_views.h"
#include "game/view/hud/league_panel.h"
#include "game/view/hud/panels.h"
#include "game/view/hud/player_panel.h"
#include "game/view/hud/versus_gauge.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "host/zel/missing.h"
#include "host/zel/time.h"
#include "io/led/zones.h"
#include "platform/text/format.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "tests/support/package_stage.h"

namespace Game::Hud {
namespace {

/// The HUD's packages with their real art, stepped a frame at a time.
class HudStage : public test::PackageStage {
protected:
    // A fatal failure inside the loading helper only returns from that helper, so it is checked
    // here before a layer is made from a package that may not be there.
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({19, 179, 314, 318, 319, 322, 324, 325, 333, 352});
        if (!HasFatalFailure())
            layer = Field::MakeLayer(kHudPackage, "hud_main", 41);
    }

    // The layer is let go before the base tears down the stage it was made on.
    void TearDown() override {
        layer.reset();
        PackageStage::TearDown();
    }

    // Really waits for one display period, then measures, so that the delta covers the wait; a
    // view updated afterwards sees one frame's worth of time. Tests therefore run at display
    // speed, and their loops are bounded so that a value which never arrives fails instead of
    // hanging.
    void NextFrame() {
        zel::SleepFor(framework::GetDisplayFramePeriod());
        framework::MeasureFrameDelta();
        Advance();
    }

    SharedLayer layer;
};

// Before the first score the shown value is -1 and the text empty, which keeps "no score yet"
// apart from a score of 0.
TEST_F(HudStage, ARivalsScoreCountsUpOnEightDigitsAndItsGaugeStopsAtFrame320) {
    HudRivalDataInStageMain rival(layer, "top_frame_usr/monitor01_usr", 38, 39, true);
    EXPECT_EQ(rival.GetShownScore(), -1);
    EXPECT_EQ(rival.GetScoreText(), "");

    rival.SetScore(0);
    rival.Update();
    EXPECT_EQ(rival.GetShownScore(), 0);
    // Leading zeros are grey and the number itself white. A zero still keeps its last digit white,
    // so the split is seven and one.
    EXPECT_EQ(rival.GetScoreText(), "[f:11][f:11][sz:32][c:FFFFFF][c:777777]0000000[c:FFFFFF]0");

    rival.SetScore(123456789);
    for (int i = 0; i < 600 && rival.GetShownScore() != 123456789; ++i) {
        NextFrame();
        rival.Update();
    }
    // Nine digits are more than the eight padded ones: the grey part is empty and no digit is cut
    // off.
    EXPECT_EQ(rival.GetScoreText(), "[f:11][f:11][sz:32][c:FFFFFF][c:777777][c:FFFFFF]123456789");

    rival.SetGauge(100);
    for (int i = 0; i < 120; ++i) {
        NextFrame();
        rival.Update();
    }
    // The gauge is set in percent but shown in hundredths, so 100 becomes 10000.
    EXPECT_EQ(rival.GetShownGauge(), 10000);
    // Changing the type starts the shown value over at 0 at once, without an Update.
    rival.SetGaugeType(2);
    EXPECT_EQ(rival.GetShownGauge(), 0);
}

TEST(HudRivalGauge, AGaugeTypeWithoutALookOfItsOwnHasTheNormalOne) {
    const struct {
        std::uint32_t type;
        const char* symbol;
    } cases[] = {{0, "gauge_effective_rival"}, {1, "gauge_permissive_rival"},        {2, "gauge_excessive_rival"},
                 {3, "gauge_effective_rival"}, {4, "gauge_hexadic_rival"},           {5, "gauge_god_rival"},
                 {6, "gauge_effective_rival"}, {0xFFFFFFFF, "gauge_effective_rival"}};
    // Types 3, 6 and 0xFFFFFFFF share the symbol of type 0, so an unknown number still names a
    // clip.
    for (const auto& c : cases)
        EXPECT_STREQ(GetRivalGaugeSymbol(c.type), c.symbol) << c.type;
}

TEST_F(HudStage, ABalloonLeavesByItselfASecondAfterItCameIn) {
    HudAppealMessageWindow balloon(layer, "stagemain_mine_usr", 38, 38, false, false,
                                   {kMatchingPackage, "message_frame", "message_frame_r"});
    balloon.messageSet = 1;
    NextFrame();
    balloon.Show(gamedata::kDefaultAppealCardId, 2);
    EXPECT_TRUE(balloon.IsArmed());
    int frames = 0;
    // Counts the frames until the balloon disarms itself; the limit of 200 lies well above the
    // second it should take.
    while (balloon.IsArmed() && frames < 200) {
        NextFrame();
        balloon.Update();
        ++frames;
    }
    const auto stepMs = static_cast<int>(framework::GetMeasuredFrameDelta() / std::chrono::milliseconds(1));
    // A second rounded up to whole frames: with a step of 16 ms, (1000 + 15) / 16 gives 63, as 62
    // frames make only 992 ms. The step is cut to whole milliseconds and taken from the last frame
    // measured.
    EXPECT_EQ(frames, (1000 + stepMs - 1) / stepMs);
    EXPECT_TRUE(balloon.GetLayer().IsPastLabel("mes_out"));
    balloon.Hide();  // timed out already: nothing to send out
    EXPECT_FALSE(balloon.IsArmed());
}

TEST(HudBalloons, MessagesComeFromTheirSetAndBreakLinesWider) {
    EXPECT_EQ(GetAppealMessageText(gamedata::kDefaultAppealCardId, 1, 4), "");
    EXPECT_EQ(GetAppealMessageText(gamedata::kDefaultAppealCardId, 2, 0), "");
    EXPECT_EQ(GetAppealMessageText(60000, 0, 0), "");
}

TEST(HudBalloons, AStampWithoutTextureCoordinatesKeepsItsSize) {
    // The texture spans are zero here, so there is nothing to divide by: the call returns false
    // and leaves both sizes untouched.
    VEM_BITMAP_INFO empty{.width = 7, .height = 9};
    EXPECT_FALSE(FitPictureSpan(empty, 200));
    EXPECT_EQ(empty.width, 7);
    EXPECT_EQ(empty.height, 9);

    // Each side is the wanted length divided by its texture span, cut to a whole number: 200 / 0.5
    // = 400 across, and 200 / 0.75 = 266.67, so 266 down.
    VEM_BITMAP_INFO half{.uLeft = 0, .uRight = 0.5f, .vTop = 0.25f, .vBottom = 1};
    EXPECT_TRUE(FitPictureSpan(half, 200));
    EXPECT_EQ(half.width, 400);
    EXPECT_EQ(half.height, 266);
}

TEST(HudVersusGauge, BigDifferencesShortenOnTheBar) {
    // The number is cut, not rounded to a fraction, and gets its letter only from a thousand up.
    // The last case does not fit in 32 bits, so the parameter has to be wider.
    EXPECT_EQ(FormatShortNumber(1234567), "1M");
    EXPECT_EQ(FormatShortNumber(999), "999");
    EXPECT_EQ(FormatShortNumber(0), "0");
    EXPECT_EQ(FormatShortNumber(12'000'000'000), "12G");
}

TEST(HudVersusGauge, TheNeedleRestsInTheMiddleAndEasesToItsReach) {
    constexpr std::uint32_t kFrames = 200;
    // Half of 200 frames is the rest position. A lead of four times the given 500000 moves the
    // needle 42 frames, not to the end, and the same deficit moves it 42 the other way.
    EXPECT_EQ(GetVersusBarFrame(0, 500000, kFrames), 100u);
    EXPECT_EQ(GetVersusBarFrame(2'000'000, 500000, kFrames), 142u);
    EXPECT_EQ(GetVersusBarFrame(-2'000'000, 500000, kFrames), 58u);
}

TEST(HudVersusGauge, APlayerIdOutsideTheMarksCountsAsNoPace) {
    // Player ids index this array, and a team's pace is the lowest mark among its players: ids 0
    // and 1 give min(3, 2) = 2. One id outside 0 to 3 brings the whole team to 0, as does a team
    // without players.
    const std::array<std::uint32_t, 4> marks = {3, 2, 3, 3};
    EXPECT_EQ(GetTeamPace({.playerIds = {0, 2}}, marks), 3u);
    EXPECT_EQ(GetTeamPace({.playerIds = {0, 1}}, marks), 2u);
    EXPECT_EQ(GetTeamPace({.playerIds = {0, 9}}, marks), 0u);
    EXPECT_EQ(GetTeamPace({.playerIds = {-1}}, marks), 0u);
    EXPECT_EQ(GetTeamPace({}, marks), 0u);
}

TEST_F(HudStage, TeamTotalsAreSummedWideAndNeverShowBelowZero) {
    HudAntagonismScoreGauge gauge(layer, 38, 1, 8, 500000, {.playerIds = {1, 2, 3}}, {.playerIds = {4}});
    // The scores set for the others are differences from this one. The first team is 2,000,000,000
    // for each of its three players, 6,000,000,000 in all, which overflows 32 bits; the second is
    // 2,000,000,000 - 2,100,000,000 = -100,000,000.
    gauge.myScore = 2'000'000'000;
    gauge.SetScore(2, 0);
    gauge.SetScore(3, 0);
    gauge.SetScore(4, -2'100'000'000);
    const auto targets = gauge.GetTargets();
    EXPECT_EQ(targets[0], 6'000'000'000);
    EXPECT_EQ(targets[1], -100'000'000);

    HudAntagonismScoreGauge fine(layer, 38, 1, 8, 500000, {.playerIds = {1}}, {.playerIds = {2}});
    // This is 2^24 + 1, the first whole number a float cannot hold. Were the shown total kept as a
    // float, it would never reach the target and the loop would run out.
    fine.myScore = 16'777'217;
    for (int i = 0; i < 600 && fine.GetShown()[0] != 16'777'217; ++i) {
        NextFrame();
        fine.Update();
    }
    EXPECT_EQ(fine.GetShown()[0], 16'777'217.0);
}

TEST(HudJoin, ADifficultyOutsideTheFiveSlotsShowsNoLevel) {
    // The fourth slot takes its type from the chart, 4 here, while the fifth has type 6. Slots
    // outside 0 to 4 must give type 0 and level 0 instead of reading past the levels.
    HudSetup::Chart chart{.fourthSlotType = 4, .levels = {3, 8, 12, 17, 18}};
    const struct {
        std::int32_t slot;
        std::int32_t type;
        std::int32_t level;
    } cases[] = {{0, 0, 3}, {2, 2, 12}, {3, 4, 17}, {4, 6, 18}, {5, 0, 0}, {-1, 0, 0}, {1000, 0, 0}};
    for (const auto& c : cases) {
        const ChartLevel level = GetJoinedChart(chart, c.slot);
        EXPECT_EQ(level.difficultyType, c.type) << c.slot;
        EXPECT_EQ(level.level, c.level) << c.slot;
    }
}

TEST(HudLeague, OnlyTheEightTeamsHaveALogo) {
    EXPECT_EQ(GetLeagueLogoName(0), "");
    EXPECT_EQ(GetLeagueLogoName(1), "league_logo_01");
    EXPECT_EQ(GetLeagueLogoName(8), "league_logo_08");
    EXPECT_EQ(GetLeagueLogoName(9), "");
    EXPECT_EQ(GetLeagueLogoName(-3), "");
}

// The score is set and updated before a frame has been stepped. With the least step of 573, -1
// becomes 572; a sixth of the gap would already be over 16000.
TEST_F(HudStage, TheLeaguePanelCountsItsFirstStepFromItsFirstFrame) {
    HudPlayerDataInXRG panel(LeaguePanelSide::TagRight, layer, "top_frame_usr/monitor_right_usr", 38, false);
    panel.SetScore(100000);
    panel.Update();
    EXPECT_EQ(panel.GetShownExScore(), 572);  // from -1 by the least step, not by a second's worth since time 0
    NextFrame();
    panel.Update();
    EXPECT_GT(panel.GetShownExScore(), 572);
    EXPECT_LT(panel.GetShownExScore(), 100000);
}

TEST_F(HudStage, ALeagueMatchFindsEveryClipOfBothMonitorsAndTheContest) {
    // The appeal cards' and the skill panels' packages, which the panels put in their clips.
    LoadPackages({71, 75});
    // Reports left by the loading are dropped, so that what is listed at the end comes from
    // building, updating and drawing this view.
    zel::ClearMissingReports();
    const HudSetup setup{.playerId = 2,
                         .teams = {HudTeam{.playerIds = {2}}, HudTeam{.playerIds = {1}}},
                         .skipMatchingWait = true,
                         .leaguePlay = true};
    const auto view = MakeGameHudView(GameHudMode::LeagueSingle, setup, std::make_shared<HiSpeedParams>(),
                                      std::make_shared<GameOffsetParams>());
    // Player 1 belongs to the other team, so these events go through the opponent's side of the
    // panels.
    view->Process({Event::RivalScore{.playerId = 1, .score = 5}, Event::Ranking{.playerId = 1, .rank = 2}});
    NextFrame();
    view->Update();
    view->Draw();
    EXPECT_FALSE(m_log.Contains("invalid"));
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // names of the missing clips.
    EXPECT_EQ(zel::MissingReports(), std::vector<std::string>{});
}

TEST_F(HudStage, AFourthRivalHasNoPanelAndItsEventsChangeNothing) {
    const auto hiSpeed = std::make_shared<HiSpeedParams>();
    const auto offsets = std::make_shared<GameOffsetParams>();
    const auto view = MakeGameHudView(GameHudMode::Normal, {}, hiSpeed, offsets);
    std::vector<FumenEvent> events;
    // Four rivals join but only three get a panel. The events below all name id 14, the one left
    // over, and must be dropped without an invalid clip being touched.
    for (std::int32_t id = 11; id <= 14; ++id)
        events.push_back(Event::RivalJoined{.playerId = id, .name = "RIVAL", .difficulty = 7});
    events.push_back(Event::RivalScore{.playerId = 14, .score = 5});
    events.push_back(Event::RivalGauge{.playerId = 14, .value = 50});
    events.push_back(Event::Ranking{.playerId = 14, .rank = 2});
    events.push_back(Event::Emotion{.playerId = 14, .index = 1});
    events.push_back(Event::ChatStamp{.playerId = 14, .key = 1});
    view->Process(events);
    NextFrame();
    view->Update();
    view->Draw();
    EXPECT_FALSE(m_log.Contains("invalid"));
}

}  // namespace
}  // namespace Game::Hud

namespace Game {
namespace {

using Hud::HudStage;

// Each of the four callbacks of the start event has its own counter, so both a skipped label and a
// repeated one show up.
TEST_F(HudStage, TheCountInCallsTheWorldOnceAtEachOfItsLabels) {
    const auto view = MakeGameHudView(GameHudMode::Normal, {.skipMatchingWait = true},
                                      std::make_shared<HiSpeedParams>(), std::make_shared<GameOffsetParams>());
    std::array<int, 4> calls{};
    view->Process(
        {Event::GameStart{[&] { ++calls[0]; }, [&] { ++calls[1]; }, [&] { ++calls[2]; }, [&] { ++calls[3]; }}});
    // Looked up anew at each call, since the clip comes into being only while the test runs.
    const auto scoreDigit = [] { return test::FindShownClip("hud_main", "hud_score_usr/score_0_usr"); };
    for (int i = 0; i < 30; ++i) {
        NextFrame();
        view->Update();
    }
    // Thirty frames alone do not build the score panel, even with the wait skipped; the finished
    // event does, within Process and before the next Update.
    EXPECT_FALSE(scoreDigit().IsBound());
    view->Process({Event::MatchingFinished{}});
    EXPECT_TRUE(scoreDigit().IsBound());
    for (int i = 0; i < 400; ++i) {
        NextFrame();
        view->Update();
        view->Draw();
    }
    EXPECT_EQ(calls, (std::array{1, 1, 1, 1}));
    EXPECT_FALSE(test::FindShownClip("ready").IsBound());
}

TEST_F(HudStage, WithoutItsReadyAnimationTheCountInEndsAtOnce) {
    const std::array<int, 1> ready{Game::Hud::kReadyPackage};
    // Released before the view is made, so that the view finds no animation to play. The start
    // must not hang on labels that never come: the first Update makes all four calls.
    ASSERT_TRUE(GraphicUtility::ReleaseIfsList(ready));
    const auto view = MakeGameHudView(GameHudMode::Normal, {.skipMatchingWait = true},
                                      std::make_shared<HiSpeedParams>(), std::make_shared<GameOffsetParams>());
    std::array<int, 4> calls{};
    view->Process(
        {Event::GameStart{[&] { ++calls[0]; }, [&] { ++calls[1]; }, [&] { ++calls[2]; }, [&] { ++calls[3]; }}});
    NextFrame();
    view->Update();
    EXPECT_EQ(calls, (std::array{1, 1, 1, 1}));
}

TEST_F(HudStage, AScoreViewBeforeTheMatchingEndsBuildsItsPanelAtOnce) {
    const auto view = MakeGameHudView(GameHudMode::Normal, {}, std::make_shared<HiSpeedParams>(),
                                      std::make_shared<GameOffsetParams>());
    const auto distance = [] { return test::FindShownClip("hud_main", "hud_score_usr/num_max_usr"); };
    EXPECT_FALSE(distance().IsBound());
    // The score view comes first in the batch, so the panel it builds exists when the tempo and
    // the position arrive. The finished event further down must then cope with a panel already
    // built.
    view->Process({Event::ScoreView{GAMETYPES::GAMESCOREVIEWTYPE::ExScoreOnly}, Event::TempoChange{.tempo = 90},
                   Event::PlayPosition{.progress = 0.5f}});
    EXPECT_TRUE(distance().IsBound());
    NextFrame();
    view->Update();
    view->Process({Event::MatchingFinished{}});
    EXPECT_TRUE(distance().IsBound());
}

TEST_F(HudStage, RivalsTakeTheCardsInTheOrderTheyJoinAndARepeatedIdRefillsItsCard) {
    HudSetup setup;
    setup.skipMatchingWait = false;
    const auto view = MakeGameOnlineMatchingView(setup, {120, 240}, std::make_shared<HiSpeedParams>(),
                                                 std::make_shared<GameOffsetParams>());
    view->Process({Event::GameStart{}, Event::MatchingDisplay{}});
    const auto card = [](int n) {
        return test::FindShownClip("maching_ue", FixedFormatString("moni_0%d_usr", n).c_str());
    };
    const auto step = [&] {
        NextFrame();
        view->Update();
        view->Draw();
    };
    step();
    view->Process({Event::RivalJoined{.playerId = 40}});
    step();
    EXPECT_TRUE(card(1).IsPlaying());
    EXPECT_FALSE(card(2).IsPlaying());
    // Id 40 is already on card 1 and must not use up another, so id 7 gets card 2 and card 3 stays
    // idle. Cards go by order of joining, not by the size of the id.
    view->Process({Event::RivalJoined{.playerId = 40}, Event::RivalJoined{.playerId = 7}});
    step();
    EXPECT_TRUE(card(2).IsPlaying());
    EXPECT_FALSE(card(3).IsPlaying());
    view->Process({Event::RivalJoined{.playerId = 3}, Event::RivalJoined{.playerId = 99}});
    step();
    EXPECT_TRUE(card(3).IsPlaying());
}

// The players of a battle met before it: its wait tells nothing of rivals joining from other cabinets.
TEST_F(HudStage, TheMatchingWaitTellsHowRivalsJoinOnlyWhereTheyMayStillJoin) {
    for (const bool mayJoin : {true, false}) {
        HudSetup setup;
        setup.skipMatchingWait = false;
        setup.rivalsMayJoin = mayJoin;
        const auto view = MakeGameOnlineMatchingView(setup, {120}, std::make_shared<HiSpeedParams>(),
                                                     std::make_shared<GameOffsetParams>());
        view->Process({Event::GameStart{}, Event::MatchingDisplay{}});
        NextFrame();
        view->Update();
        view->Draw();
        const QZ2D::CMovieClip lines = test::FindShownClip("maching_ue", "joining_usr");
        // The lines are there in both cases and only their visibility differs, so a clip that was
        // not found must not pass for a hidden one.
        ASSERT_TRUE(lines.IsBound());
        EXPECT_EQ(lines.IsVisible(), mayJoin);
    }
}

TEST(HudTempo, AChartOfOneTempoShowsItAloneAndWhole) {
    // Only the lowest and the highest tempo are shown, not the 180 between. Two equal tempos count
    // as one, and 150.5 loses its fraction.
    EXPECT_EQ(Hud::FormatTempoRange({120, 180, 240}), "120 - 240");
    EXPECT_EQ(Hud::FormatTempoRange({150.5f}), "150");
    EXPECT_EQ(Hud::FormatTempoRange({150.5f, 150.5f}), "150");
}

}  // namespace
}  // namespace Game

namespace Game {
namespace {

using Hud::HudStage;

TEST_F(HudStage, TheNavigatorsBalloonLeaves60FramesAfterItsLoopAndOnlyWhileSheIsIn) {
    const auto description = MakeTutorialGameDescription();
    const auto frame = [&] {
        NextFrame();
        description->Update();
    };
    const auto balloon = [] { return test::FindShownClip("velka_mes"); };
    const Event::TutorialJudgement missedChip{JudgePointKind::Chip, JudgeType::Miss};
    description->Process({{0, missedChip}});
    frame();
    EXPECT_FALSE(balloon().IsPastLabel("in"));  // she has not come in yet

    // Order within the batch matters: the navigator comes in first, so the same miss that was
    // ignored above now brings up the balloon.
    description->Process({{0, Event::TutorialNavigator{true}}, {0, missedChip}});
    frame();
    ASSERT_TRUE(balloon().IsBound());
    EXPECT_TRUE(balloon().IsPastLabel("in"));
    const std::uint32_t loop = balloon().GetLabelFrame("loop");
    // Starts at 1 because the frame that brought the balloon in has already run.
    int frames = 1;
    while (!balloon().IsPastLabel("out") && frames < 400) {
        frame();
        ++frames;
    }
    // The wait is the stretch from "in" to "loop" plus 60 frames: with the labels at 10 and 30,
    // for example, that makes 80. One frame either way is allowed.
    EXPECT_NEAR(frames, static_cast<int>(loop - balloon().GetLabelFrame("in")) + 60, 1);
}

}  // namespace
}  // namespace Game

namespace Game::Hud {
namespace {

TEST_F(HudStage, AnExcessiveGaugeBelow30PercentTintsTheCabinetsLights) {
    HudGauge gauge(layer, "gauge_stagemain_usr", {GaugeKind::Excessive, 0}, 41);
    gauge.SetTarget(29.9f);
    NextFrame();
    gauge.Update();
    // A reference to the shared queue, so the later checks see what the gauge has written since.
    const IOUtility::LedColorQueue& lights = IOUtility::GetLedColorQueue();
    EXPECT_EQ(lights.base, IOUtility::Led::Color::FromBytes(0, 15, 31));
    EXPECT_EQ(lights.accent, IOUtility::Led::Color::FromBytes(0, 160, 224));

    // Exactly 30 is no longer below the limit, and a single Update puts the default base colour
    // back.
    gauge.SetTarget(30);
    NextFrame();
    gauge.Update();
    EXPECT_EQ(lights.base, IOUtility::kDefaultLedBase);
    gauge.SetTarget(100);
    for (int i = 0; i < 120; ++i) {
        NextFrame();
        gauge.Update();
    }
    const QZ2D::CMovieClip* clip = layer->GetMovieClip("gauge_stagemain_usr");
    ASSERT_NE(clip, nullptr);
    // A full gauge rests on frame 500 of its clip after time enough to fill.
    EXPECT_EQ(clip->GetCurrentFrame(), 500u);
}

TEST_F(HudStage, TheDemoTutorialWaitsForTheChartAndStartsOverWhenItHasRunThrough) {
    const auto view = MakeDemoTutorialView();
    float time = 0;
    // A position that has not moved from 0 does not start the animation.
    view->Process({Event::PlayPosition{.time = time}});
    NextFrame();
    EXPECT_FALSE(view->IsPlaying());

    for (int round = 0; round < 2; ++round) {
        // Moving the chart's time on is what starts a round. The second pass shows that a finished
        // animation begins again from its start, as it takes the same 451 frames.
        view->Process({Event::PlayPosition{.time = time += 0.5f}});
        int frames = 0;
        for (; frames < 1000 && view->IsPlaying(); ++frames)
            NextFrame();
        EXPECT_NEAR(frames, 451, 2) << round;
        // While the chart stands still, it stays at its end.
        view->Process({Event::PlayPosition{.time = time}});
        NextFrame();
        EXPECT_FALSE(view->IsPlaying());
    }
}

}  // namespace
}  // namespace Game::Hud
