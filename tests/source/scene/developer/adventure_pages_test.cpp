/*
 * Tests the developer pages for the adventure and the console input they share a folder with. The
 * mission page is driven by enabling items and calling Recount, the user data page by setting a
 * cursor and an operand and calling Act. Expected values come from the music list or from
 * PawletAdventure itself, so the pages are checked against the data they work on. AdventurePages
 * runs on built data, because the counts need real charts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "scene/developer/adventure/mission_target_count_test.h"
#include "scene/developer/adventure/paw_adv_user_data_test.h"
#include "scene/developer/console_word.h"
#include "tests/support/game_data_fixture.h"

namespace {

using namespace PellinorTest;
using developer::CConsoleWord;

class AdventurePages : public test::GameDataTest {
protected:
    AdventurePages() : GameDataTest(test::Sandbox::Data::Built) {
        Boot();
        gamedata::GetPlayerInfo().hasCard = true;
    }
};

// Positions in the page's item list; they must follow any change in the order of its items.
constexpr int kBpmChangesItem = 9;
constexpr int kMaxBpmItem = 7;
constexpr int kMinBpmItem = 8;

TEST_F(AdventurePages, MissionCountsListTheAvailableChartsThatMatchBestFirst) {
    MissionTargetCountTest page;
    page.Init();
    ASSERT_FALSE(page.Matches().empty());
    // Without an enabled condition the charts are listed, but none counts as a hit.
    EXPECT_EQ(page.GetHitCount(), 0);

    page.Items()[kBpmChangesItem].enabled = true;
    // Enabling an item changes nothing until the page counts again.
    page.Recount();
    // Counts the charts independently of the page: each available chart of a music whose lowest
    // and highest tempo differ.
    int changing = 0;
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart)
            changing += IsChartAvailable(music->id, chart) && music->bpm_min != music->bpm_max ? 1 : 0;
    }
    ASSERT_GT(changing, 0);
    EXPECT_EQ(page.GetHitCount(), changing);
    // The hits stand first in the list, so the first GetHitCount() entries are the ones to check;
    // charts without a match follow them.
    for (int index = 0; index < page.GetHitCount(); ++index)
        EXPECT_EQ(page.Matches()[index].types, std::vector<std::int32_t>{20});
    EXPECT_TRUE(std::ranges::is_sorted(page.Matches(), MissionTargetCountTest::MatchOrder));

    // At 100 BPM a tempo that runs through it satisfies both bounds; a fixed faster one only the first.
    page.Items()[kBpmChangesItem].enabled = false;
    page.Items()[kMaxBpmItem].enabled = true;
    page.Items()[kMinBpmItem].enabled = true;
    page.Recount();
    for (const auto& match : page.Matches()) {
        const MusicInfoEntry* music = FindMusic(match.music);
        ASSERT_NE(music, nullptr);
        // Tempos are stored times 100. A music from 90 to 180 BPM meets both bounds and counts 2;
        // one fixed at 150 meets only the first and counts 1.
        const int expected = (music->bpm_max / 100 >= 100 ? 1 : 0) + (music->bpm_min / 100 <= 100 ? 1 : 0);
        EXPECT_EQ(match.matched, expected) << match.music;
    }
}

TEST(MissionCountOrder, MoreMatchesThenHigherDifficultyThenSmallerMusic) {
    using Match = MissionTargetCountTest::ChartMatch;
    // The fields are music, chart and matched conditions. Music 1 leads with two matches, 7 wins
    // among the single matches by its higher chart, 3 comes before 5 by its smaller number, and 9
    // is last with none despite the highest chart.
    std::vector<Match> matches = {{5, 1, 1}, {3, 1, 1}, {9, 4, 0}, {7, 2, 1}, {1, 0, 2}};
    std::ranges::sort(matches, MissionTargetCountTest::MatchOrder);
    std::vector<int> order;
    for (const Match& match : matches)
        order.push_back(match.music);
    EXPECT_EQ(order, (std::vector<int>{1, 7, 3, 5, 9}));
}

TEST(ConsoleWord, TakesAWordAsItArrivesAndNothingWhenTheInputEnds) {
    struct Case {
        std::vector<std::string> chunks;  ///< One a frame; after the last the input ends.
        std::string word;                 ///< Empty for none.
        int frames;                       ///< Until the answer.
    };
    // Leading blanks are skipped, and a word may span chunks until a blank ends it: "  ab" and "c
    // d" give "abc". The end of the input also completes a word, so "tail" needs a second frame to
    // be known as finished.
    const Case cases[] = {
        {{"  ab", "c d"}, "abc", 2},
        {{"\n", "", "word\n"}, "word", 3},
        {{"tail"}, "tail", 2},
        {{" \n"}, "", 2},
    };
    for (const Case& test : cases) {
        std::size_t next = 0;
        CConsoleWord console([&](std::string& text) {
            // False means that the input has ended; an empty chunk returns true and only means
            // that nothing arrived in this frame.
            if (next >= test.chunks.size())
                return false;
            text += test.chunks[next++];
            return true;
        });
        console.Ask();
        int frames = 0;
        std::string word;
        // The limit of ten frames keeps a console that never answers from hanging the test.
        while (console.IsAsking() && frames < 10) {
            ++frames;
            if (const auto got = console.Poll())
                word = *got;
        }
        EXPECT_EQ(word, test.word) << test.chunks.front();
        EXPECT_EQ(frames, test.frames) << test.chunks.front();
    }
}

// The cursor picks the operation: 0 selects the map, 1 advances on it, 2 lists what is unlocked
// and 4 changes the first mission's progress. The operand stays set between calls to Act.
TEST_F(AdventurePages, UserDataActsThroughTheEventsOperations) {
    PawletAdventure::SetCurrentMapId(PawletAdventure::kFirstRegularMap);
    PawAdvUserDataTest page;
    page.Init();
    const int map = page.GetCurrentMap();
    ASSERT_EQ(map, PawletAdventure::kFirstRegularMap);

    page.SetParam(3);
    page.SetCursor(1);
    page.Act();
    EXPECT_EQ(PawletAdventure::GetMapPosition(map), 3);
    // A negative operand advances nothing, and still counts a play.
    page.SetParam(-2);
    page.Act();
    EXPECT_EQ(PawletAdventure::GetMapPosition(map), 3);
    // Both calls to Act counted as plays, so the text shows 2.
    EXPECT_NE(page.BuildDataText().find("= 2 [br:10]"), std::string::npos);

    page.SetCursor(4);
    page.Act();
    // The operand is still -2 here, and unlike the position the mission progress does take a
    // negative value.
    EXPECT_EQ(PawletAdventure::GetMissionProgress(map, 0), -2);

    page.SetCursor(0);
    // 25 selects no map and leaves the current one, whereas -1 clears the selection.
    page.SetParam(25);
    page.Act();
    EXPECT_EQ(page.GetCurrentMap(), map);
    page.SetParam(-1);
    page.Act();
    EXPECT_EQ(page.GetCurrentMap(), PawletAdventure::kNoMap);

    page.SetCursor(2);
    page.Act();
    // No map is selected any more, yet the list still has both its braces.
    EXPECT_EQ(page.GetUnlockedText().front(), '{');
    EXPECT_EQ(page.GetUnlockedText().back(), '}');
}

}  // namespace
