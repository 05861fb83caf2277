/*
 * Feeds a three-step command to the matcher by writing its inputs and calling Feed once per frame,
 * then does the same through the list that owns the matchers. The list is built from the lock
 * flags as they stand at that moment, so each test sets records first and constructs the list
 * afterwards. A finished command is noted both in the list and in the unlocks of the credit, which
 * are dropped and raised again between visits.
 */
#include "scene/music_select/model/hidden_command.h"

#include <gtest/gtest.h>

#include "platform/text/sjis.h"

#include "gamedata/music/chart_availability.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "scene/music_select/model/final_track.h"
#include "scene/music_select/model/start_chart.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

// The steps ask in turn for music 87, a cursor move of +1 and the switch mask 0x30. The first is
// met by a state, the other two wait for an event.
HiddenCommandDefinition ThreeSteps() {
    HiddenCommandDefinition command;
    command.musicId = 87;
    command.chart = 3;
    HiddenCommandStep onMusic;
    onMusic.musics = {87};
    HiddenCommandStep right;
    right.cursorDirection = 1;
    HiddenCommandStep buttons;
    buttons.switchMask = 0x30;
    command.steps = {onMusic, right, buttons};
    return command;
}

TEST(HiddenCommandMatcher, RestartsOnAWrongEventAndFinishesOnce) {
    HiddenCommandMatcher matcher(ThreeSteps());
    matcher.Inputs().musicId = 87;
    EXPECT_FALSE(matcher.Feed());
    EXPECT_EQ(matcher.GetStepIndex(), 1u);
    // A frame without an event leaves an event step waiting, inputs and all.
    matcher.Inputs().musicId = 87;
    EXPECT_FALSE(matcher.Feed());
    EXPECT_EQ(matcher.GetStepIndex(), 1u);
    matcher.Inputs().cursorDirection = -1;
    EXPECT_FALSE(matcher.Feed());
    // The wrong direction throws away the music step too, so the sequence below has to begin with
    // music 87 again.
    EXPECT_EQ(matcher.GetStepIndex(), 0u);

    matcher.Inputs().musicId = 87;
    matcher.Feed();
    matcher.Inputs().cursorDirection = 1;
    matcher.Feed();
    // One more switch than the step asks for restarts it.
    matcher.Inputs().switchMask = 0x70;
    EXPECT_FALSE(matcher.Feed());
    EXPECT_EQ(matcher.GetStepIndex(), 0u);

    // Each pair is a cursor direction and a switch mask. The first passes the music step, the
    // second the cursor step, the third the buttons, so a nonzero mask also marks the frame that
    // must finish.
    for (const auto& step : {std::pair{0, 0u}, {1, 0u}, {0, 0x30u}}) {
        matcher.Inputs().musicId = 87;
        matcher.Inputs().cursorDirection = step.first;
        matcher.Inputs().switchMask = step.second;
        const bool done = matcher.Feed();
        EXPECT_EQ(done, step.second != 0);
    }
    EXPECT_TRUE(matcher.IsFinished());
    // Music 87 would satisfy the first step again, but a finished matcher does not start over or
    // report a second time.
    matcher.Inputs().musicId = 87;
    EXPECT_FALSE(matcher.Feed());
}

using HiddenCommandList = test::MusicSelectTest;

TEST_F(HiddenCommandList, HoldsAMatcherOnlyWhileItsChartIsLocked) {
    // Four levels are given so that chart 3, the one the command opens, exists.
    Start(Music(87, "ｱ"_sjis, {1, 2, 3, 4}, 3));
    Record(87, 3).lockFlags = 0;
    EXPECT_TRUE(HiddenCommandMatcherList({ThreeSteps()}).Matchers().empty());
    Record(87, 3).lockFlags = LockFlag::kLocked;
    HiddenCommandMatcherList list({ThreeSteps()});
    ASSERT_EQ(list.Matchers().size(), 1u);
    // Disabled, it evaluates nothing.
    list.Matchers().front().Inputs().musicId = 87;
    list.Update();
    EXPECT_EQ(list.Matchers().front().GetStepIndex(), 0u);
    ClearUnlockedHiddenCharts();
}

TEST(MatchText, LooksAtTheFirstOccurrenceOnly) {
    EXPECT_TRUE(MatchText("Iron Gall Ink", "Gall", 0));
    // The needle stands at offsets 0 and 9. The second one ends the text, yet mode 3 fails because
    // the one at 0 is the one judged.
    EXPECT_FALSE(MatchText("Gall and Gall", "Gall", 3));
    EXPECT_TRUE(MatchText("Gall", "Gall", 2));
    // The bytes 0x81 0x40 are the full-width space in Shift-JIS, which mode 4 takes as a border on
    // either side of the needle.
    EXPECT_TRUE(MatchText("\x81\x40Gall\x81\x40", "Gall", 4));
    EXPECT_FALSE(MatchText("xGall", "Gall", 4));
    // One byte before the needle is no full-width space.
    EXPECT_FALSE(MatchText("\x40Gall", "Gall", 4));
    // Mode 5 matches nothing here, not even a text equal to the needle.
    EXPECT_FALSE(MatchText("Gall", "Gall", 5));
}

}  // namespace
}  // namespace MusicSelect

namespace MusicSelect {
namespace {

TEST_F(HiddenCommandList, OpensItsChartForTheRestOfTheCreditOnly) {
    Start(Music(87, "ｱ"_sjis, {1, 2, 3}) + Music(90, "ｲ"_sjis, {1, 2, 3, 4}, 2));
    // One stage result makes the credit count as under way. The Reset further down removes it, and
    // that is how the next visit is seen as the first of a new credit.
    gamedata::GetStageResults().AddStage({});
    HiddenCommandDefinition command = ThreeSteps();
    // The chart to open belongs to music 90 while the first step still asks for 87, so the two
    // musics need not be the same.
    command.musicId = 90;
    HiddenCommandMatcherList list({command});
    ASSERT_EQ(list.Matchers().size(), 1u);
    list.SetEnabled(true);
    for (const auto& step : {std::pair{0, 0u}, {1, 0u}, {0, 0x30u}}) {
        auto& inputs = list.Matchers().front().Inputs();
        inputs.musicId = 87;
        inputs.cursorDirection = step.first;
        inputs.switchMask = step.second;
        list.Update();
    }
    ASSERT_EQ(list.UnlockedNow().size(), 1u);
    ASSERT_EQ(GetUnlockedHiddenCharts().size(), 1u);

    // The next visit of the same credit opens it again after the temporary unlocks were dropped.
    RevertTemporaryUnlocks();
    ReraiseHiddenCommandUnlocks();
    EXPECT_TRUE(IsChartUnlocked(90, 3));
    // The first visit of the next credit forgets it.
    gamedata::GetStageResults().Reset();
    RevertTemporaryUnlocks();
    ReraiseHiddenCommandUnlocks();
    EXPECT_FALSE(IsChartUnlocked(90, 3));
    EXPECT_TRUE(GetUnlockedHiddenCharts().empty());
}

}  // namespace
}  // namespace MusicSelect
