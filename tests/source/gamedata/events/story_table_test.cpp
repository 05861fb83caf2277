/*
 * Checks the table of stories and their steps, first as built and then with deliberate mistakes.
 * Steps share one numbering, and a story owns an unbroken run of it from its first step on. The
 * built table is walked story by story to show that no step leads out of its run and that the
 * opponents, crew and items it names exist. The bad table shows which parts are dropped and what
 * is logged about them.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "gamedata/battle/battle_member_game_data.h"
#include "gamedata/battle/story_game_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/events/story_table.h"
#include "tests/support/game_data_fixture.h"

namespace {

using StoryTable = test::GameDataTest;

// Boots on the built data; the plain StoryTable fixture lets a test supply its own file before
// booting.
class BuiltStoryTable : public test::GameDataTest {
protected:
    BuiltStoryTable() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }
};

constexpr int kLastStory = gamedata::kStoryCount - 1;
constexpr int kLastStep = gamedata::kStoryStepCount - 1;

// A way of 0 stands for none and kStoryFinished for the end; any other has to stay between the
// story's first and last step.
bool IsWayInStory(int way, int first, int last) {
    return way == 0 || way == gamedata::kStoryFinished || (way >= first && way <= last);
}

// The item type must be set, since it is read without a check; the caller tests it first. Types
// without a table to look in only need an id above 0.
bool ItemExists(const gamedata::StoryRow& story) {
    switch (*story.itemType) {
        case gamedata::ItemType::ZedizozCard:
            return gamedata::FindZedizozCard(static_cast<int>(story.itemId)) != nullptr;
        case gamedata::ItemType::AppealCard:
            return gamedata::GameData<CAppealCardInfoGameData>().FindCard(static_cast<int>(story.itemId)) != nullptr;
        case gamedata::ItemType::Crew: return gamedata::FindCrewRow(static_cast<int>(story.itemId), 0) != nullptr;
        default: return story.itemId > 0;
    }
}

TEST_F(BuiltStoryTable, EveryStepBelongsToOneStoryThatItNeverLeaves) {
    auto& stories = gamedata::GameData<CStoryGameData>();
    stories.ReadLoadReply(Reply(""));
    const auto& members = gamedata::GameData<CBattleMemberGameData>();
    std::set<int> withSteps;
    int battlesOfTheEndlessStory = 0;
    // Starts at 1 because story 0 stands for no story: it has no first step, and step 0 belongs to
    // it.
    for (int story = 1; story <= kLastStory; ++story) {
        const int first = gamedata::GetFirstStoryStep(story);
        ASSERT_GT(first, 0) << story;
        // Finds the end of the run by reading on while the steps name the same story. The bound
        // keeps last + 1 inside the table when the final story reaches its end.
        int last = first;
        while (last < kLastStep && gamedata::GetStoryStep(last + 1).story == story)
            ++last;
        EXPECT_LE(last - first + 1, gamedata::kStoryRouteStepCount) << story;
        EXPECT_EQ(gamedata::GetStoryStep(last).next, gamedata::kStoryFinished) << story;
        for (int index = first; index <= last; ++index) {
            const StoryStep& step = gamedata::GetStoryStep(index);
            EXPECT_TRUE(IsWayInStory(step.next, first, last)) << index;
            for (const int alternative : step.alternatives)
                EXPECT_TRUE(IsWayInStory(alternative, first, last)) << index;
            if (step.type == StoryStep::kBattleType) {
                EXPECT_NE(members.FindParam(gamedata::BattleMemberType::Opponent, step.GetOpponentId()), nullptr)
                    << index;
                battlesOfTheEndlessStory += story == 19;
            }
        }
        // Each story counts tracks somewhere, so that it has a text to show.
        EXPECT_NE(stories.GetEntry(story).stepText, "- / -") << story;
        withSteps.insert(story);

        const gamedata::StoryRow& row = gamedata::GetStoryRow(story);
        EXPECT_TRUE(row.characterId == 0 || gamedata::FindCrewRow(row.characterId, 0)) << story;
        EXPECT_TRUE(!row.itemType || ItemExists(row)) << story;
        for (const int before : row.requiredStories) {
            EXPECT_GE(before, 1) << story;
            EXPECT_LE(before, kLastStory) << story;
            EXPECT_NE(before, story);
        }
    }
    // Covers the steps from the other side: one that no story claims has story 0, which is never
    // in the set, and fails here.
    for (int index = 1; index <= kLastStep; ++index)
        EXPECT_TRUE(withSteps.contains(gamedata::GetStoryStep(index).story)) << index;
    EXPECT_EQ(gamedata::GetFirstStoryStep(0), 0);
    EXPECT_EQ(gamedata::GetStoryStep(0).story, 0);
    EXPECT_GE(battlesOfTheEndlessStory, 2);
    // The steps that older progress and new players count on.
    EXPECT_EQ(gamedata::GetStoryStep(18).next, gamedata::kStoryFinished);
    EXPECT_EQ(gamedata::GetStoryStep(35).next, gamedata::kStoryFinished);
    EXPECT_EQ(gamedata::GetStoryStep(248).story, 24);
    EXPECT_FALSE(log.Contains("StoryTable"));
    EXPECT_FALSE(log.Contains("fights opponent"));
}

TEST_F(StoryTable, ABadTableIsLoggedAndKeepsTheStoriesThatCameFirst) {
    // Story 1 takes steps 1 to 3. Story 2 would start on step 3 and is dropped whole, so step 4
    // stays free. Story 3 would need 291 to 293, the second story 1 comes too late, and 0 and 34
    // are not allowed. Story 4 is right and has to stay without a message.
    sandbox.Put("/data/others/story.xml", R"(<stories>
        <story id="0"><step type="1"/></story>
        <story id="1" first_step="1">
          <step type="1" or="2 40"/> <step type="3" values="0 2" next="9"/> <step type="18" values="0 77"/>
        </story>
        <story id="4" first_step="30"><step type="1" next="2147483647"/><step type="1"/></story>
        <story id="2" first_step="3"><step type="1"/><step type="4" values="0 1"/></story>
        <story id="3" first_step="291"><step type="1"/><step type="1"/><step type="1"/></story>
        <story id="1" first_step="10"><step type="1"/></story>
        <story id="34" first_step="20"><step type="1"/></story>
    </stories>)");
    Boot();
    gamedata::GameData<CStoryGameData>().ReadLoadReply(Reply(""));
    // Read a second time on purpose, so that the counts of 1 below show that messages are not
    // repeated.
    gamedata::GameData<CStoryGameData>().ReadLoadReply(Reply(""));

    EXPECT_EQ(gamedata::GetStoryStep(3).story, 1);
    // The unknown opponent 77 is only logged; the step stays a battle.
    EXPECT_EQ(gamedata::GetStoryStep(3).type, StoryStep::kBattleType);
    EXPECT_EQ(gamedata::GetStoryStep(4).story, 0);
    // Way 40 leads out of the story and is dropped, while way 2 beside it is kept. The bad next
    // step 9 likewise gives way to the following step, 3.
    EXPECT_EQ(gamedata::GetStoryStep(1).alternatives, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(gamedata::GetStoryStep(2).next, 3);
    for (const int story : {0, 2, 3})
        EXPECT_EQ(gamedata::GetFirstStoryStep(story), 0) << story;
    EXPECT_EQ(gamedata::GetStoryStep(10).story, 0);
    EXPECT_EQ(gamedata::GetStoryStep(20).story, 0);
    // A middle step may finish its story.
    EXPECT_EQ(gamedata::GetStoryStep(30).next, gamedata::kStoryFinished);
    EXPECT_EQ(gamedata::GetStoryStep(31).next, gamedata::kStoryFinished);
    // A second card load tells none of them again.
    for (const char* text : {"story 0 is the one without steps", "step 3 is story 1's and story 2's",
                             "story 3 has steps 291 to 293, outside 1 to 292", "step 2 of story 1 leads to step 9",
                             "step 1 of story 1 leads to step 40", "story 1 comes twice", "story 34 is outside 0 to 33",
                             "step 3 of story 1 fights opponent 77"})
        EXPECT_EQ(log.Count(text), 1) << text;
    EXPECT_FALSE(log.Contains("step 30 of story 4"));
}

}  // namespace
