/*
 * Checks the small parts around a running stage: music resync and variant choice, background
 * loading, judgement counts, tutorial events and the live speed and timing options. The plain
 * tests feed values straight into one object and read back its counters or return values. The
 * event tests queue through a pool, so a listener sees nothing until the pool itself is updated.
 * The option tests run on a play rig with simulated cabinet input and compare both the shared
 * parameters and the stored option.
 */
#include <gtest/gtest.h>

#include "game/core/events/tutorial_event.h"
#include "game/world/audio/game_audio.h"
#include "game/world/audio/music_sync.h"
#include "game/world/loading_job.h"
#include "game/world/options/hisp_updater.h"
#include "game/world/options/offset_updater.h"
#include "game/world/play/stage_statistics.h"
#include "game/world/play/tutorial_event_player.h"
#include "gamedata/registry.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/stage/stage_record.h"
#include "tests/support/play_rig.h"

namespace Game {
namespace {

TEST(MusicSync, MovesTheMusicOnlyBeyondTwelveMilliseconds) {
    MusicSync sync;
    EXPECT_FALSE(sync.NoteDrift(12.0));
    EXPECT_TRUE(sync.NoteDrift(12.1));
    EXPECT_TRUE(sync.NoteDrift(-13.0));
    EXPECT_EQ(sync.resyncCount, 2u);
    // The drift keeps its sign, so -13.0 does not replace 12.1 here, while the distance below is
    // taken without sign and becomes 13.0.
    EXPECT_EQ(sync.largestDriftMs, 12.1);
    EXPECT_EQ(sync.largestDistanceMs, 13.0);
}

TEST(MusicSync, MovesTheMusicToItsStartForATimeHeardBeforeIt) {
    // A play whose clock is near 0 while the output's next block is past is heard before the music starts.
    const struct {
        double heardMs;
        std::uint32_t seekMs;
    } cases[] = {{-1.7, 0}, {-0.4, 0}, {0.4, 0}, {1234.6, 1235}};
    // A time before the start clamps to 0, which an unsigned position needs; other times round to
    // the nearest millisecond, so 1234.6 gives 1235 and 0.4 gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(MusicSync::PositionToSeekMs(c.heardMs), c.seekMs) << c.heardMs;
}

TEST(MusicVariantSelector, FollowsTheFxLanePressedLast) {
    const struct {
        bool left, right, laser;
        int variant;
    } frames[] = {{true, false, false, 1}, {true, true, false, 2}, {true, true, true, 5},   {true, false, true, 4},
                  {false, false, true, 3}, {true, true, false, 2}, {false, false, false, 0}};
    // One selector lives through all frames, so their order matters. Left gives 1, right gives 2
    // and the laser adds 3: both lanes with the laser make 2 + 3 = 5, and letting go of right
    // falls back to 1 + 3 = 4. When both lanes go down in one frame, right wins.
    MusicVariantSelector selector;
    for (const auto& frame : frames)
        EXPECT_EQ(selector.Select(frame.left, frame.right, frame.laser), frame.variant);
}

TEST(LoadingJob, OneThatThrowsIsFinishedAndFailed) {
    const LoadingJob job(
        "Test", []() -> bool { throw std::runtime_error("broken"); }, true);
    // Waiting must return although the body threw: the exception ends up as a false result and
    // does not reach the waiting thread.
    job.Wait();
    EXPECT_TRUE(job.IsFinished());
    EXPECT_FALSE(job.GetResult());
    platform::ReleaseBackgroundWorkerPool();
}

TEST(StageStatistics, SortsJudgementsByKindLaneAndTiming) {
    using enum JudgeType;
    const auto chip = [](JudgeType type, float offset) {
        return JudgeResult{.type = type, .offset = offset, .lane = JudgeLane::Button(2), .kind = JudgePointKind::Chip};
    };
    const JudgeResult tick{
        .type = CriticalHold, .offset = 0.02f, .lane = JudgeLane::Knob(2), .kind = JudgePointKind::KnobTick};
    StageRecord stage;
    CountJudgements({{0, {chip(SCriticalLate, 0.0f), chip(CriticalEarly, -0.04f), chip(NearLate, 0.1f), chip(Miss, 0)}},
                     {1, {tick, JudgeResult{}}}},
                    stage);
    // An S-critical counts here as well as in its own counter: SCriticalLate, CriticalEarly and
    // the knob's CriticalHold make 3. The default-constructed result adds nothing.
    EXPECT_EQ(stage.criticalCount, 3u);
    EXPECT_EQ(stage.sCriticalCount, 1u);
    EXPECT_EQ(stage.errorTable.counts[gamedata::JudgeTable::kChip][4], 1);
    EXPECT_EQ(stage.criticalTable.counts[gamedata::JudgeTable::kKnobTick][1], 1);
    EXPECT_EQ(stage.timingCounts, (std::array<std::uint16_t, 7>{0, 1, 0, 1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(stage.buttonRate, 6.25f);
    EXPECT_FLOAT_EQ(stage.knobRate, 5.0f);
}

// The count is divided by ten and rounded up, so 11 gives 2 and 95 gives 10, while 0 stays 0.
TEST(StageStatistics, KnobPointsCountSlamsByTensAndAPartTenWhole) {
    EXPECT_EQ(KnobPointsOf(0), 0);
    EXPECT_EQ(KnobPointsOf(1), 1);
    EXPECT_EQ(KnobPointsOf(10), 1);
    EXPECT_EQ(KnobPointsOf(11), 2);
    EXPECT_EQ(KnobPointsOf(95), 10);
}

TEST(TutorialEventPlayer, CatchesUpWithTheClockAndThenSendsTheRest) {
    const auto clock = MakeGameTimer();
    const auto pool = std::make_shared<TutorialEventPool>();
    const auto log = test::Listen(*pool);
    TutorialEventPlayer player(clock, pool);
    player.SetEvents(GetTutorialStepTable());
    clock->Shift(40.0f);
    player.Rebuild();
    pool->Update();
    EXPECT_EQ(log->events.size(), 6u);

    // Shifts add up: 40 + 80 puts the clock at 120, just past the last event at 119.077. The 12
    // events sent now join the 6 that the rebuild caught up with, and none is repeated.
    clock->Shift(80.0f);
    player.Update();
    pool->Update();
    ASSERT_EQ(log->events.size(), 18u);
    EXPECT_NEAR(log->events.front().time, 0.923f, 0.001f);
    EXPECT_NEAR(log->events.back().time, 119.077f, 0.001f);
    EXPECT_EQ(log->All<Event::TutorialPage>().back().symbol, "06_ending");
}

TEST(TutorialEventPlayer, RunsWithoutAClockOrAPool) {
    const auto pool = std::make_shared<TutorialEventPool>();
    const auto log = test::Listen(*pool);
    TutorialEventPlayer unclocked(nullptr, pool);
    unclocked.SetEvents({{0.0f, Event::TutorialNavigator{true}}, {1.0f, Event::TutorialNavigator{false}}});
    unclocked.Rebuild();
    unclocked.Update();
    pool->Update();
    // Without a clock the time stays at 0: the event at 0 is sent once over both calls, and the
    // one at 1 second waits.
    EXPECT_EQ(log->events.size(), 1u);

    TutorialEventPlayer unheard(MakeGameTimer(), nullptr);
    unheard.SetEvents(GetTutorialStepTable());
    unheard.Rebuild();
    unheard.Update();
}

class PlayOptions : public testing::Test {
protected:
    // The rig is a member, so it is constructed before this body creates the registry and
    // destroyed after the destructor body has removed it.
    PlayOptions() { CreateGameDataRegistry(); }
    ~PlayOptions() override { gamedata::DestroyGameDataRegistry(); }

    test::PlayRig rig;
};

TEST_F(PlayOptions, TheKeypadRaisesTheVisualStepUpToItsLimit) {
    SetPlayOffsetAStep(62);
    SetPlayOffsetBStep(10);
    const auto offsets = rig.context->GetOffsetParams();
    GameOffsetUpdater updater(offsets);
    EXPECT_NEAR(offsets->judgeOffset, -0.0040833f, 1e-6f);
    cabinet::SetTenKey(9, true);
    // Holding the key for 30 frames asks for more than the two steps between 62 and 64, so the
    // result shows the limit and not just the number of presses.
    for (int frame = 0; frame < 30; ++frame) {
        rig.RunFrames();
        updater.Update();
    }
    EXPECT_EQ(offsets->visualStep, 64);
    EXPECT_EQ(GetPlayOffsetAStep(), 64);
}

TEST_F(PlayOptions, TheSpeedStaysInRangeAndIsStoredInTenths) {
    const auto record = rig.context->GetHiSpeedParams();
    { const HispUpdater updater(record, {.multiplier = 2.56f}); }
    // The tenths are cut off, not rounded: 2.56 is stored as 2.5, where rounding would give 2.6.
    // The updater is already destroyed when the value is read.
    EXPECT_DOUBLE_EQ(GetPlayOptionHiSpeedRate(), 2.5);

    HispUpdater updater(record, {.baseTempo = 0.0f, .multiplier = 0.0f});
    // A tempo and multiplier of zero still give the lowest speed, 100; the long knob spin below
    // then has to stop at exactly 1000.
    EXPECT_FLOAT_EQ(record->speed, 100.0f);
    cabinet::SetButton(cabinet::Button::Start, true);
    cabinet::SpinKnob(cabinet::Knob::Right, 54000);
    for (int frame = 0; frame < 900; ++frame) {
        rig.RunFrames();
        updater.Update();
    }
    EXPECT_FLOAT_EQ(record->speed, 1000.0f);
}

}  // namespace
}  // namespace Game
