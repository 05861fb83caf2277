/*
 * Drives the music list model through the calls that a visit makes: CreateModel, the In state,
 * PrepareRebuild, BuildPanels, then Main. The tests boot game data first, because the panels are
 * built from it, then open folders and move the cursor. ToggleFolder and CloseFolder change which
 * folders are open, and BuildPanels has to run again before the panels show it. Results are read
 * back from the panels, the cursor, the remembered chart and the folder statistics.
 */
#include "scene/music_select/model/music_list_model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gamedata/credit_state.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/progress/music_folders.h"
#include "platform/text/sjis.h"
#include "platform/worker_pool.h"

#include "scene/music_select/model/folder_tree.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

class MusicListModelTest : public test::MusicSelectTest {
protected:
    // Needs booted data, so Start or Boot comes first. Sort 1 is the title order, and the tests
    // that name panel positions rely on it. With startOpen false the list holds closed folders
    // only.
    void Open(std::uint32_t folder = 0, bool startOpen = false) {
        model.CreateModel(folder, 1, startOpen);
        model.SetListState(ListState::In);
        model.PrepareRebuild();
        model.BuildPanels();
        model.SetListState(ListState::Main);
    }

    // Searches the panels as last built and gives -1 when the folder is not listed. The index
    // holds only until the next BuildPanels, since opening a folder shifts what lies after it.
    std::int32_t IndexOfFolder(std::uint32_t folderId) const {
        const auto& panels = model.GetPanels();
        for (std::size_t i = 0; i < panels.size(); ++i) {
            if (panels[i].IsFolder() && panels[i].folder.folderId == folderId)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }

    // Declared before the model that receives it, so that it is constructed first and destroyed
    // last.
    test::RecordingEvents events;
    MusicListModel model{events};
};

// The readings give the title groups {87}, {90, 118} and {272}. Only 87 has a second chart,
// ADVANCED at level 5; the others have NOVICE alone, at levels 2, 3 and 1. The group, folder and
// difficulty checks below depend on these values.
std::string FourMusics() {
    return test::MusicSelectTest::Music(87, "ｱ"_sjis, {1, 5}) + test::MusicSelectTest::Music(90, "ｶ"_sjis, {2}) +
           test::MusicSelectTest::Music(118, "ｶｷ"_sjis, {3}) + test::MusicSelectTest::Music(272, "ｻ"_sjis, {1});
}

TEST_F(MusicListModelTest, StartsOnThePlayersFolderAndHidesEmptyListedFolders) {
    Start(FourMusics());
    Open();
    const auto& panels = model.GetPanels();
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels[0].folder.name, "ALL");
    // LEVEL 20 holds nothing and is listed: it is left out; LEVEL 1 stays.
    EXPECT_EQ(IndexOfFolder(39), -1);
    // The ids used here fit LEVEL n = folder n + 19: 1 gives 20, 2 gives 21 and 20 gives 39.
    // Musics 87 and 272 have a level 1 chart, which keeps folder 20 listed.
    EXPECT_GE(IndexOfFolder(20), 0);
    EXPECT_EQ(model.GetCurrentPanel().folder.name, "ALL");
}

TEST_F(MusicListModelTest, OpensAFolderAndWrapsTheCursor) {
    Start(FourMusics());
    Open();
    // Acts on the panel under the cursor, here ALL. It changes the open folders; the musics are
    // looked for only after the rebuild.
    EXPECT_TRUE(model.ToggleFolder());
    model.BuildPanels();
    const auto& panels = model.GetPanels();
    // Folder panels stay in the list beside the opened musics, so the musics are what remains.
    // There is one panel for each music, not for each chart: 87 has two charts and still counts
    // once.
    const std::size_t folders = std::ranges::count_if(panels, &PanelParameter::IsFolder);
    EXPECT_EQ(panels.size() - folders, 4u);
    // Title order inside ALL; readings that begin alike share a group.
    EXPECT_TRUE(panels[1].IsMusic());
    EXPECT_EQ(panels[1].chart.musicId, 87);
    // ALL is at 0, then come 87, 90, 118 and 272 at 1 to 4. Panels 2 and 3 read ｶ and ｶｷ and so
    // share a group.
    EXPECT_EQ(panels[2].group, panels[3].group);
    EXPECT_NE(panels[1].group, panels[2].group);

    const std::int32_t last = static_cast<std::int32_t>(panels.size()) - 1;
    while (model.GetCursor() != last)
        model.MoveCursor(1, false);
    EXPECT_TRUE(model.MoveCursor(1, false));
    EXPECT_EQ(model.GetCursor(), 0);
    EXPECT_TRUE(model.MoveCursor(-1, false));
    EXPECT_EQ(model.GetCursor(), last);
    // The result says whether the cursor moved, so a step of zero gives false.
    EXPECT_FALSE(model.MoveCursor(0, false));
}

TEST_F(MusicListModelTest, OpeningAnotherTopFolderClosesTheFirst) {
    Start(FourMusics());
    Open();
    // Folder panels alone are one group: a jump goes round and stays.
    const std::int32_t start = model.GetCursor();
    // The second argument asks for a jump by group instead of by panel.
    EXPECT_FALSE(model.MoveCursor(1, true));
    EXPECT_EQ(model.GetCursor(), start);

    ASSERT_TRUE(model.ToggleFolder());
    model.BuildPanels();
    ASSERT_EQ(model.GetOpenDepth(), 1u);
    const std::int32_t level2 = IndexOfFolder(21);
    ASSERT_GE(level2, 0);
    // MoveCursor takes a distance, not a target, so the difference of the two indexes lands
    // exactly on the folder.
    model.MoveCursor(level2 - model.GetCursor(), false);
    ASSERT_EQ(model.GetCurrentPanel().folder.folderId, 21u);
    EXPECT_TRUE(model.ToggleFolder());
    // Still 1, not 2: LEVEL 2 has replaced ALL at the top instead of opening beneath it.
    ASSERT_EQ(model.GetOpenDepth(), 1u);
    EXPECT_EQ(model.GetOpenFolders().back().folderId, 21u);
    EXPECT_EQ(model.GetFolderIndex(), 21u);
}

TEST_F(MusicListModelTest, GroupJumpLandsOnTheNextGroupsFirstPanel) {
    Start(FourMusics());
    Open();
    model.ToggleFolder();
    model.BuildPanels();
    // The cursor comes back to the remembered music.
    ASSERT_EQ(model.GetCurrentPanel().chart.musicId, 87);
    EXPECT_TRUE(model.MoveCursor(1, true));
    EXPECT_EQ(model.GetCurrentPanel().chart.musicId, 90);
    // From 90 the jump passes over 118, which is in the same group, and lands on 272.
    EXPECT_TRUE(model.MoveCursor(1, true));
    EXPECT_EQ(model.GetCurrentPanel().chart.musicId, 272);
    // Back from inside a group lands on its first panel.
    model.MoveCursor(-1, false);
    ASSERT_EQ(model.GetCurrentPanel().chart.musicId, 118);
    EXPECT_TRUE(model.MoveCursor(-1, true));
    EXPECT_EQ(model.GetCurrentPanel().chart.musicId, 90);
}

TEST_F(MusicListModelTest, ExScoreGroupsRunFromThePerfectChartToTheLowestRate) {
    constexpr int kMaxExScore = 10000;
    Start(test::MusicSelectTest::Music(87, "ｱ"_sjis, {1}, 3, 20200101, kMaxExScore) +
          test::MusicSelectTest::Music(90, "ｶ"_sjis, {1}, 3, 20200101, kMaxExScore) +
          test::MusicSelectTest::Music(118, "ｻ"_sjis, {1}, 3, 20200101, kMaxExScore));
    // The key falls as the rate rises. 9790 of 10000 is 97.9 %, cut to 97, and 1000 - 10 * 97 =
    // 30. A perfect score leaves this scale for a key of its own below zero.
    Record(87, 0).exScore1 = 0;            // 0 %: key 1000
    Record(90, 0).exScore1 = kMaxExScore;  // perfect: key -1001
    Record(118, 0).exScore1 = 9790;        // 97 %: key 30
    // Only a battle offers this sort; the folder is then counted as in a plain credit.
    gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
    constexpr std::uint32_t kExScoreSort = 7;
    // The battle mode has to be in place when sort 7 is handed over. Clearing the credit
    // afterwards does not take the sort away, which the check of GetSortIndex confirms.
    model.CreateModel(0, kExScoreSort, false);
    gamedata::GetCreditState() = {};
    // Comes after the credit is cleared, so that ALL is counted under the plain credit's rules.
    model.UpdateFolderStatistics(0);
    model.SetListState(ListState::In);
    model.PrepareRebuild();
    model.BuildPanels();
    ASSERT_TRUE(model.ToggleFolder());
    model.BuildPanels();
    ASSERT_EQ(model.GetSortIndex(), kExScoreSort);
    // The keys are signed: the perfect chart's negative key leads, as the sort's own order does.
    std::vector<int> order;
    for (const PanelParameter& panel : model.GetPanels()) {
        if (panel.IsMusic())
            order.push_back(panel.chart.musicId);
    }
    // Ascending keys are -1001, 30 and 1000. Title order would give 87, 90, 118, and comparing the
    // keys as unsigned would put 90 last, so this order proves both the sort and the sign.
    EXPECT_EQ(order, (std::vector<int>{90, 118, 87}));
}

TEST_F(MusicListModelTest, ARandomPickLandsOnAnotherMusicPanel) {
    Start(FourMusics());
    Open();
    // Only folders in the list: nothing to pick.
    EXPECT_FALSE(model.SelectRandom());
    model.ToggleFolder();
    model.BuildPanels();
    // A single pick could miss the old panel by luck; eight in a row make that unlikely. With four
    // musics open there is always another one to land on.
    for (int pick = 0; pick < 8; ++pick) {
        const std::int32_t before = model.GetCursor();
        ASSERT_TRUE(model.SelectRandom());
        EXPECT_NE(model.GetCursor(), before);
        ASSERT_TRUE(model.GetCurrentPanel().IsMusic());
        // A pick also updates the remembered chart, as the cursor and the remembered music must
        // agree.
        EXPECT_EQ(model.GetRememberedChart().musicId, model.GetCurrentPanel().chart.musicId);
    }
}

TEST_F(MusicListModelTest, RefusesAnEmptyFolderAndClosesBackOntoIt) {
    Start(FourMusics());
    // Sets all five chart slots of each music, so that the only locked music is 272 and 90 is open
    // for the folder used below.
    for (int id : {87, 90, 118, 272})
        for (int chart = 0; chart < 5; ++chart)
            Record(id, chart).lockFlags = id == 272 ? LockFlag::kLocked : 0;
    Open();
    // LEVEL 2 (folder 21) holds music 90 only at NOVICE.
    const std::int32_t level2 = IndexOfFolder(21);
    ASSERT_GE(level2, 0);
    // The cursor is still at 0 after Open, so the folder's index is also the distance to it.
    model.MoveCursor(level2, false);
    ASSERT_EQ(model.GetCurrentPanel().folder.folderId, 21u);
    EXPECT_TRUE(model.ToggleFolder());
    EXPECT_EQ(model.GetFolderIndex(), 21u);
    model.BuildPanels();
    EXPECT_TRUE(model.CloseFolder());
    // With no folder left open the index goes back to 0.
    EXPECT_EQ(model.GetFolderIndex(), 0u);
    model.BuildPanels();
    // The cursor returns to the folder just closed, not to the top of the list.
    EXPECT_EQ(model.GetCurrentPanel().folder.folderId, 21u);
    // Nothing is open any more, so there is nothing to close.
    EXPECT_FALSE(model.CloseFolder());
}

TEST_F(MusicListModelTest, PanelsBuiltAheadHoldOnlyWhileNothingThatTheyAreBuiltFromChanges) {
    Start(FourMusics());
    // Each entry makes one change between building ahead and taking the result. The entry
    // "nothing" is the control: without it, a model that always refused its panels would pass.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"the sort", [&] { model.SetSortNow(2); }},
        {"a folder opened", [&] { EXPECT_TRUE(model.ToggleFolder()); }},
        {"the mix slots",
         [&] {
             model.SetMixSlots({{87, 0}});
         }},
        {"a folder's statistics", [&] { model.UpdateFolderStatistics(0); }},
        {"the folders' contents", [&] { model.RefreshFolderContents(); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        // Starts every case afresh, so that an earlier change to the sort or the open folders does
        // not carry over.
        model.CreateModel(0, 1, false);
        // Fills the panels without the In state or PrepareRebuild. The size and the cursor are
        // kept to compare with an ordinary build at the end of the loop.
        model.BuildPanelsAhead();
        const std::size_t panels = model.GetPanels().size();
        const std::int32_t cursor = model.GetCursor();
        ASSERT_GT(panels, 0u);
        make();
        EXPECT_EQ(model.TakePanelsBuiltAhead(), change == "nothing");
        // Taken once.
        EXPECT_FALSE(model.TakePanelsBuiltAhead());
        if (change != "nothing")
            continue;
        // They are what the in would have built.
        model.PrepareRebuild();
        model.BuildPanels();
        EXPECT_EQ(model.GetPanels().size(), panels);
        EXPECT_EQ(model.GetCursor(), cursor);
    }
}

TEST_F(MusicListModelTest, SelectMusicOpensTheTopFolderOnce) {
    Start(FourMusics());
    Open();
    // Only closed folders are listed at this point. SelectMusic opens a folder that holds 118 and
    // leaves the cursor on it, with no BuildPanels needed from the caller.
    EXPECT_TRUE(model.SelectMusic(118));
    EXPECT_EQ(model.GetCurrentPanel().chart.musicId, 118);
    EXPECT_EQ(model.GetRememberedChart().musicId, 118);
    // A music in no folder ends the search.
    EXPECT_FALSE(model.SelectMusic(3000));
}

TEST_F(MusicListModelTest, DifficultyStepsOverTheMusicsCharts) {
    Start(FourMusics());
    Open();
    model.SelectMusic(87);
    ASSERT_EQ(model.GetRememberedChart().chart, 0);
    // On a music panel the remembered chart and the displayed difficulty move together.
    EXPECT_TRUE(model.ChangeDifficulty(1));
    EXPECT_EQ(model.GetRememberedChart().chart, 1);
    // No chart above ADVANCED here, and none in any other music: nothing changes.
    EXPECT_FALSE(model.ChangeDifficulty(1));
    EXPECT_EQ(model.GetRememberedChart().chart, 1);
    EXPECT_EQ(model.GetDisplayDifficulty(), 1u);
}

TEST_F(MusicListModelTest, OnAFolderTheDifficultyMovesOnlyToOneThatSomeMusicOpens) {
    // The remembered music has NOVICE alone; another music opens ADVANCED; nothing opens EXHAUST.
    Start(test::MusicSelectTest::Music(87, "ｱ"_sjis, {1}) + test::MusicSelectTest::Music(90, "ｶ"_sjis, {0, 3}));
    Open();
    ASSERT_TRUE(model.GetCurrentPanel().IsFolder());
    ASSERT_EQ(model.GetRememberedChart(), ChartSelection(87, 0));
    // On a folder panel only the displayed difficulty moves. ADVANCED is allowed because 90 has
    // it, while the remembered chart stays on 87's NOVICE.
    EXPECT_TRUE(model.ChangeDifficulty(1));
    EXPECT_EQ(model.GetDisplayDifficulty(), 1u);
    EXPECT_EQ(model.GetRememberedChart(), ChartSelection(87, 0));
    EXPECT_FALSE(model.ChangeDifficulty(1));
    EXPECT_EQ(model.GetDisplayDifficulty(), 1u);
    EXPECT_TRUE(model.ChangeDifficulty(-1));
    EXPECT_EQ(model.GetDisplayDifficulty(), 0u);
}

TEST_F(MusicListModelTest, TheEnergyFolderKeepsEachRowOnItsOwnChart) {
    // Takes the place of Start, so no musics of the test's own are passed, and the event
    // parameters are reset here as Start would do.
    Boot();
    ResetEventParamsToDefaults();
    gamedata::GetPlayerInfo().hasCard = true;
    AddEventParam(EventSwitchId::BLASTER_ABLE, "");
    gamedata::GetCreditState().startType = gamedata::StartType::Blaster;
    // The card, the event and the start type are set before this, as the model is created from the
    // state it finds. The folder is already open when Open returns.
    Open(FolderId::kZevuzovIzod, true);
    ASSERT_EQ(model.GetFolderIndex(), static_cast<std::uint32_t>(FolderId::kZevuzovIzod));
    // Holds copies, because moving the cursor may rewrite the charts in the panels themselves.
    std::vector<ChartSelection> before;
    for (const PanelParameter& panel : model.GetPanels())
        before.push_back(panel.chart);
    // Every chart here is still to unlock; passing over the rows leaves each on the chart that it lists.
    for (int step = 0; step < 6; ++step)
        model.MoveCursor(1, false);
    const auto& panels = model.GetPanels();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(panels.size(), before.size());
    for (std::size_t i = 0; i < panels.size(); ++i)
        EXPECT_EQ(panels[i].chart.chart, before[i].chart) << panels[i].chart.musicId;
}

TEST_F(MusicListModelTest, TheMixSlotFolderCountsThePicksAsTheyChange) {
    struct EveryMusic final : gamedata::ITrackSourceCatalogue {
        bool IsUsableMusic(int, int) const override { return true; }
        PartKind GetPartKind(int) const override { return PartKind::Free; }
    } catalogue;
    Start(FourMusics());
    gamedata::SetTrackSourceCatalogue(&catalogue);
    gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
    Open();
    EXPECT_EQ(model.GetFolderMusicCount(FolderId::kMixSlot), 0u);
    // Each call replaces the whole set of picks, so the count goes 0, 2, 1 without a rebuild of
    // the panels.
    model.SetMixSlots({{87, 1}, {90, 2}});
    EXPECT_EQ(model.GetFolderMusicCount(FolderId::kMixSlot), 2u);
    model.SetMixSlots({{90, 2}});
    EXPECT_EQ(model.GetFolderMusicCount(FolderId::kMixSlot), 1u);
    // The registry holds a pointer to a local object, so it is taken back before the object goes.
    // The checks above are EXPECTs, which do not return early, so this line is reached.
    gamedata::SetTrackSourceCatalogue(nullptr);
}

TEST_F(MusicListModelTest, LeavesItsFolderStatisticsToTheWorkerToFree) {
    Start(FourMusics());
    // Written on the worker and read here, hence atomic. It starts as the id of no thread.
    std::atomic<std::thread::id> freedOn;
    {
        MusicListModel ending{events};
        auto all = std::make_unique<FolderStatistics>();
        for (auto& result : all->byDifficulty)
            result = std::make_shared<FolderStatisticsResult>();
        const FolderStatistics* adopted = all.get();
        FolderStatisticsTable statistics;
        // The deleter runs wherever the last reference is dropped and notes that thread.
        statistics.emplace(0,
                           std::shared_ptr<const FolderStatistics>(all.release(), [&](const FolderStatistics* freed) {
                               freedOn = std::this_thread::get_id();
                               delete freed;
                           }));
        // Moved, so that the test keeps no reference of its own. A copy left here would put off
        // the freeing and could bring it onto this thread.
        ending.AdoptFolderStatistics(std::move(statistics));
        ending.CreateModel(0, 1, false);
        // The same address shows that CreateModel kept the adopted statistics instead of counting
        // anew.
        EXPECT_EQ(ending.FindFolderStatistics(0).get(), adopted);
    }
    // The model has ended with the scope above, but the worker may still be freeing; without the
    // wait the id could be read too early.
    GetBackgroundWorkerPool().WaitUntilIdle();
    // Shows that the statistics were freed at all; the next check shows that it was not on this
    // thread.
    EXPECT_NE(freedOn.load(), std::thread::id());
    EXPECT_NE(freedOn.load(), std::this_thread::get_id());
    platform::ReleaseBackgroundWorkerPool();
}

}  // namespace
}  // namespace MusicSelect
