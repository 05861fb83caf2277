/*
 * Checks the rules of stamp sheets on booted game data, without loading any layout packages. The
 * first tests cover the bonus sheet: its window, its squares' records and what it pays. The next
 * follow a completion sheet from stored bits through computed clears to the commit, and then hand
 * a result to a facilitator that drives a recording view. The last covers how a group picks and
 * moves its selected sheet.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gamedata/music/score_marks.h"
#include "gamedata/player/player_params.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/zel/thread.h"
#include "scene/result/total/stamps/complete/comp_stamp_facilitator.h"
#include "scene/result/total/stamps/complete/comp_stamp_progress.h"
#include "scene/result/total/stamps/complete/comp_stamp_view.h"
#include "scene/result/total/stamps/stamp_bonus_component.h"
#include "scene/result/total/stamps/stamp_group_component.h"
#include "tests/support/game_data_fixture.h"

namespace {

class StampData : public test::GameDataTest {
protected:
    void SetUp() override { Boot(); }
};

constexpr int kFrameMs = 16;

CTotalResultStampBonusComponent::Sheet MakeSheet(int size, int position, int stamps) {
    CTotalResultStampBonusComponent::Sheet sheet;
    sheet.size = size;
    sheet.position = position;
    sheet.stampsToAdd = stamps;
    return sheet;
}

// One stamp at position 2 falls on square 2, whose amounts are 2 * 10 = 20 packets and 2 blocks.
// The payment must not hang on an animation that cannot run here.
TEST_F(StampData, SheetWithoutItsLayerStillHandsOverTheStampedSquare) {
    CTotalResultStampBonusComponent component;
    component.Create(60, nullptr);
    component.SetupSheet(MakeSheet(5, 2, 1), {});
    for (int index = 0; index < 5; ++index)
        component.SetSquare(index, {index * 10, index, 0, 0, -1, 0, false});
    component.Open();
    // With nothing to animate, three updates are enough to bring the sheet to rest; no time is let
    // pass between them.
    for (int frame = 0; frame < 3; ++frame)
        component.Update();
    EXPECT_TRUE(component.IsIdle());
    EXPECT_EQ(component.GetRewards().TakeReleasedPackets(), 20) << "the scene counted the stamp: it pays";
    EXPECT_EQ(component.GetRewards().TakeReleasedBlocks(), 2);
}

TEST_F(StampData, EverySquareOfALargeSheetKeepsItsRecord) {
    CTotalResultStampBonusComponent component;
    component.Create(60, nullptr);
    component.SetupSheet(MakeSheet(100, 97, 9), {});
    // The window holds 30 squares and ends with the sheet: position 97 of 100 gives 100 - 30 = 70.
    // Of the 9 stamps only 100 - 97 = 3 have a square left.
    EXPECT_EQ(component.GetWindowOffset(), 70);
    EXPECT_EQ(component.GetStampsToAdd(), 3) << "cut to the squares left";
    component.Reset();

    component.SetupSheet(MakeSheet(100, 5, 3), {});
    // Position 5 lies within the first 30 squares, so the window stays at the start.
    EXPECT_EQ(component.GetWindowOffset(), 0);
    component.SetSquare(40, {0, 500, 0, 0, -1, 'b', false});
    ASSERT_NE(component.GetSquare(40), nullptr) << "outside the window, still paid when stamped";
    EXPECT_EQ(component.GetSquare(40)->blocks, 500);
    // The window covers squares 0 to 29 here. Square 40 has a record but no layer, which is told
    // by -1; square 29 is the last with one.
    EXPECT_EQ(component.GetSquareLayerIndex(40), -1);
    EXPECT_EQ(component.GetSquareLayerIndex(29), 31);
    component.Reset();

    // A size the sheet does not accept leaves it at 0, and a square set afterwards is ignored, so
    // its 100 packets never become pending.
    for (const int invalid : {2, 7, 101}) {
        component.SetupSheet(MakeSheet(invalid, 0, 1), {});
        EXPECT_EQ(component.GetSize(), 0) << invalid;
        component.SetSquare(0, {100, 0, 0, 0, -1, 0, false});
        EXPECT_EQ(component.GetRewards().GetPendingPackets(), 0) << invalid;
        component.Reset();
    }
}

// The sheet stands at position 3. Square 1 has a bonus but lies behind, square 3 has no kind, so
// square 6 is chosen before square 9.
TEST_F(StampData, NextBonusIsTheFirstBonusStillToCome) {
    CTotalResultStampBonusComponent component;
    component.Create(60, nullptr);
    component.SetupSheet(MakeSheet(15, 3, 1), {});
    component.SetSquare(1, {0, 0, 0, 0, 4001, 'a', true});
    component.SetSquare(3, {0, 0, 0, 0, -1, 0, false});
    component.SetSquare(6, {0, 0, 2, 0, -1, 'k', false});
    component.SetSquare(9, {0, 300, 0, 0, -1, 'b', false});
    ASSERT_NE(component.GetNextBonus(), nullptr);
    EXPECT_EQ(component.GetNextBonus()->kind, 'k') << "not one already stamped, nor one without a kind";
    EXPECT_EQ(component.GetSquare(9)->kind, 'b');
    EXPECT_EQ(component.GetSquare(3)->kind, 0);
}

StageRecord Stage(int music, gamedata::ClearType clear) {
    StageRecord stage;
    stage.musicId = music;
    stage.clearType = clear;
    return stage;
}

// Each reward is reached when the number of cleared tracks gets to its count; a music may be
// listed for several tracks.
CompStamp::SheetDef MakeDefinition(int id, std::vector<int> musics, std::vector<int> rewardCounts) {
    CompStamp::SheetDef sheet{.id = id, .compo = "cs_sheet_16"};
    for (const int music : musics)
        sheet.requirements.push_back({music, {2}});
    for (const int count : rewardCounts)
        sheet.rewards.push_back({431, {0, 1, 2, 3, 4}, count});
    return sheet;
}

TEST_F(StampData, CompletionSheetCountsEachMusicOnceAndStoresItsBits) {
    // The stored bits stand for the tracks in their order: 0b0011 marks tracks 0 and 1, so the
    // sheet starts with two cleared.
    gamedata::SetPlayerParam(gamedata::Param::CompleteStampBits[7], 0b0011);
    CompStamp::Progress progress(MakeDefinition(7, {1, 2, 87, 90, 87, 118}, {3, 5}));
    EXPECT_EQ(progress.clearedCount, 2);

    CStageResultGameData stages;
    stages.AddStage(Stage(87, gamedata::ClearType::Complete));
    stages.AddStage(Stage(87, gamedata::ClearType::Perfect));
    stages.AddStage(Stage(118, gamedata::ClearType::Crash));
    stages.AddStage(Stage(90, gamedata::ClearType::ExcessiveComplete));
    stages.AddStage(Stage(1, gamedata::ClearType::Complete));
    // The new clears come in the order played: music 87 clears tracks 2 and 4, then 90 clears
    // track 3. The crash on 118 clears nothing, and music 1 is track 0, cleared already. That
    // makes 2 + 3 = 5 tracks, enough for the rewards at 3 and at 5.
    const CompStamp::Result result = CompStamp::ComputeResult(progress, stages);
    EXPECT_EQ(result.newClears, (std::deque<std::uint32_t>{2, 4, 3})) << "87 twice counts once, in both its tracks";
    ASSERT_EQ(result.reachedRewards.size(), 2u);

    CompStamp::CommitResult(progress, result);
    // Bits 2, 3 and 4 join bits 0 and 1; bit 5 stays clear for the crashed track.
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::CompleteStampBits[7]), 0b11111);
    EXPECT_TRUE(CompStamp::ComputeResult(progress, CStageResultGameData{}).newClears.empty());
}

TEST_F(StampData, TracksFrom32OnHaveNoBitAndNeverClear) {
    std::vector<int> musics(40, 5);
    // Track 35 is the only one that asks for music 87, and it lies past the 32 tracks that are
    // kept, so playing 87 finds nothing to clear.
    musics[35] = 87;
    CompStamp::Progress progress(MakeDefinition(3, musics, {40}));
    EXPECT_EQ(progress.cleared.size(), 32u);
    CStageResultGameData stages;
    stages.AddStage(Stage(87, gamedata::ClearType::Complete));
    EXPECT_TRUE(CompStamp::ComputeResult(progress, stages).newClears.empty());

    CompStamp::Progress unstored(MakeDefinition(300, {87}, {1}));
    const CompStamp::Result result = CompStamp::ComputeResult(unstored, stages);
    EXPECT_EQ(result.newClears.size(), 1u) << "a sheet above 255 plays, but keeps nothing";
    CompStamp::CommitResult(unstored, result);
    // A progress made anew reads its state from storage, so a count of 0 shows that the commit
    // above left nothing there.
    EXPECT_EQ(CompStamp::Progress(MakeDefinition(300, {87}, {1})).clearedCount, 0);
}

/// Remembers what the facilitator asked of it.
class RecordingView final : public CompStamp::ICompStampView {
public:
    void Update() override {}
    void Draw() override {}
    void SetVisible(bool) override {}
    bool IsVisible() const override { return true; }
    // The sign carries the second argument: an immediate count is stored as negative, an eased one
    // as positive. This tells the two apart for counts above zero.
    void SetProgress(int cleared, bool immediately) override { progress.push_back(immediately ? -cleared : cleared); }
    // Neither a square nor a goal exists in this view, so the facilitator has to get through its
    // commands without them.
    std::shared_ptr<CompStamp::CompStampSquareView> GetSquare(int) const override { return nullptr; }
    const std::vector<std::shared_ptr<CompStamp::CompStampSquareView>>& GetSquares() const override { return squares; }
    std::shared_ptr<CompStamp::CompStampSquareView> GetGoal() const override { return nullptr; }
    void PlayPhase(CompStamp::Phase phase, bool) override { phases.push_back(phase); }
    bool IsAtPhase(CompStamp::Phase, int) const override { return false; }
    bool IsBetweenPhases(CompStamp::Phase, CompStamp::Phase) const override { return false; }

    std::vector<std::shared_ptr<CompStamp::CompStampSquareView>> squares;
    std::vector<int> progress;
    std::vector<CompStamp::Phase> phases;
};

TEST_F(StampData, FacilitatorQueuesEachClearAndTheRewardsItReaches) {
    // Two tracks cleared before, three new clears: the first reward comes after the first, the goal after the third.
    const CompStamp::SheetDef sheet = MakeDefinition(1, {10, 11, 12, 13, 14}, {3, 5});
    // The result is filled in by hand, without reached rewards; the rewards that the commands
    // unlock follow from the sheet's counts of 3 and 5 and the two tracks cleared before.
    CompStamp::Result result{.clearedBefore = {true, true, false, false, false}, .newClears = {2, 3, 4}};
    const auto view = std::make_shared<RecordingView>();
    CompStamp::CompStampFacilitator facilitator(view, nullptr, sheet, result);
    // Tracks, goal, in; clear, unlock, wait; clear; clear, goal, unlock, wait; hold, out.
    EXPECT_EQ(facilitator.GetCommandCount(), 3u + 3u + 1u + 4u + 2u);
    int frames = 0;
    while (!facilitator.IsDone() && frames < 100000) {
        // Time has to pass between updates, as some commands wait; the frame limit ends the loop
        // if one never finishes.
        zel_thread_sleep(kFrameMs);
        facilitator.Update();
        ++frames;
    }
    // Checked before the records, since they are complete only when the last command has run.
    EXPECT_TRUE(facilitator.IsDone());
    EXPECT_EQ(view->progress, (std::vector<int>{-2, 3, 4, 5})) << "the first at once, the others eased";
    EXPECT_EQ(view->phases, (std::vector<CompStamp::Phase>{CompStamp::Phase::In, CompStamp::Phase::Out}));
}

// A sheet is complete when the owned count reaches the required one, so with the default of 10 an
// owned count of 10 makes a complete sheet.
StampSheetSlot Slot(std::uint32_t id, int owned, int required = 10) {
    StampSheetSlot slot;
    slot.id = id;
    slot.ownedCount = owned;
    slot.requiredCount = required;
    return slot;
}

TEST_F(StampData, GroupSelectsOnlyIncompleteSheets) {
    CTotalResultStampGroupComponent group;
    // The selection is an index from 0, not an id: the sheet with id 3 has 5 of 10 stamps and
    // stands at index 2.
    group.GetData().slots = {Slot(1, 0), Slot(2, 3), Slot(3, 5)};
    group.ChooseInitialSelection();
    EXPECT_EQ(group.GetSelected(), 2) << "the one furthest on";

    // Indices 0 and 3 are complete. They have the most stamps but cannot be selected, so the 2
    // stamps at index 4 win.
    group.GetData().slots = {Slot(1, 10), Slot(2, 0), Slot(3, 0), Slot(4, 10), Slot(5, 2)};
    group.ChooseInitialSelection();
    EXPECT_EQ(group.GetSelected(), 4);
    // Now the incomplete sheets are level at 0 stamps, and the first of them is taken.
    group.GetData().slots[4].ownedCount = 0;
    group.ChooseInitialSelection();
    EXPECT_EQ(group.GetSelected(), 1) << "past a complete first sheet";
    group.MoveSelection(+1);
    EXPECT_EQ(group.GetSelected(), 2);
    group.MoveSelection(+1);
    EXPECT_EQ(group.GetSelected(), 4) << "over the complete one";
    group.MoveSelection(+1);
    EXPECT_EQ(group.GetSelected(), 4) << "no wrapping";
    // Back from 4 the selection skips index 3 to 2, then goes to 1. The third move finds only the
    // complete sheet at index 0 and stays.
    group.MoveSelection(-1);
    group.MoveSelection(-1);
    group.MoveSelection(-1);
    EXPECT_EQ(group.GetSelected(), 1);

    // A sheet with this flag off is not shown and does not count in the index. Ids 1, 3, 4 and 5
    // remain; id 1 is complete, so id 3 is chosen, now at index 1.
    group.GetData().slots[1].ruleFlag = false;
    group.ChooseInitialSelection();
    EXPECT_EQ(group.GetSelected(), 1) << "of the shown sheets: the third of the group";
    // The selection was 1 before the slots went, so it has to be set back to 0, and a move must
    // not take it away from there.
    group.GetData().slots.clear();
    group.ChooseInitialSelection();
    group.MoveSelection(+1);
    EXPECT_EQ(group.GetSelected(), 0) << "an empty group has nothing to select";
}

}  // namespace
