/*
 * Loads the stories and their steps from one XML file into two fixed tables and serves rows by
 * number. Each story claims a run of consecutive steps, given by its first step and the count of
 * its step nodes, and the run is checked as a whole before a row of it is written. Ways that lead
 * out of a story are replaced while loading, so a step's next is 0, kStoryFinished or a step of
 * the same story.
 */
#include "gamedata/events/story_table.h"

#include <algorithm>
#include <utility>

#include "gamedata/data_table.h"
#include "host/zel/log.h"
#include "platform/property.h"
#include "platform/text/format.h"

namespace {

constexpr char kStoryPath[] = "/data/others/story.xml";
constexpr int kPlayCountType = 3;
constexpr int kClearCountType = 4;
/// As a way on: none; a step whose next is none goes on where another step names it as an alternative.
constexpr int kNoWay = 0;
constexpr const char* kLogCategory = "StoryTable";

/// A row for each story id, and one for each step index.
using StoryTable = std::array<gamedata::StoryRow, gamedata::kStoryCount>;
using StoryStepTable = std::array<StoryStep, gamedata::kStoryStepCount>;

// Default rows matter here: a step whose story is 0 is unclaimed, which is what CanClaimSteps
// tests for.
struct Tables {
    StoryTable stories;
    StoryStepTable steps;
};

gamedata::StoryRow ReadStory(platform::PropertyNode story) {
    return {story.Get("next@"),
            story.GetArray("after@"),
            story.Get("kind@", 1),
            story.Get("character@"),
            story.TryGet<gamedata::ItemType>("item/type@"),
            story.Get<std::uint32_t>("item/id@"),
            story.Get<std::uint32_t>("item/minimum@")};
}

/// Whether the rows from first on can all be the story's.
bool CanClaimSteps(int storyId, int first, int count, const Tables& tables) {
    const int last = first + count - 1;
    if (storyId == 0) {
        zel_log_warning(kLogCategory, "%s: story 0 is the one without steps; its steps are left out", kStoryPath);
        return false;
    }
    if (first < 1 || last >= gamedata::kStoryStepCount) {
        zel_log_warning(kLogCategory, "%s: story %d has steps %d to %d, outside 1 to %d; it is left without steps",
                        kStoryPath, storyId, first, last, gamedata::kStoryStepCount - 1);
        return false;
    }
    // A story already in the table keeps its steps; the one read later loses all of its own, not
    // just the shared ones.
    for (int index = first; index <= last; ++index) {
        if (const int owner = tables.steps[index].story; owner != 0) {
            zel_log_warning(kLogCategory, "%s: step %d is story %d's and story %d's; story %d is left without steps",
                            kStoryPath, index, owner, storyId, storyId);
            return false;
        }
    }
    if (count > gamedata::kStoryRouteStepCount)
        zel_log_warning(kLogCategory, "%s: story %d has %d steps; only its first %d keep their route", kStoryPath,
                        storyId, count, gamedata::kStoryRouteStepCount);
    return true;
}

/// A way on from a step, or the fallback when it leads out of the story. Any step may finish it.
int KeepWayInStory(int storyId, int step, int way, int fallback, std::pair<int, int> steps) {
    // The fallback passes without a log, since it may be 0, which is no step of the story.
    if (way == fallback || way == gamedata::kStoryFinished || (way >= steps.first && way <= steps.second))
        return way;
    zel_log_warning(kLogCategory, "%s: step %d of story %d leads to step %d, outside the story; that way is left out",
                    kStoryPath, step, storyId, way);
    return fallback;
}

void ReadSteps(platform::PropertyNode story, int storyId, Tables& tables) {
    const std::vector<platform::PropertyNode> nodes = story.All("step");
    const int first = story.Get("first_step@");
    const int count = static_cast<int>(nodes.size());
    if (nodes.empty() || !CanClaimSteps(storyId, first, count, tables))
        return;
    const std::pair<int, int> range = {first, first + count - 1};
    for (int index = first; platform::PropertyNode node : nodes) {
        StoryStep& step = tables.steps[index];
        // Without a next in the data a step leads to the one after it, and the last finishes the
        // story: for steps 10 to 12, 11 goes to 12 and 12 to kStoryFinished.
        const int following = index < range.second ? index + 1 : gamedata::kStoryFinished;
        step.story = storyId;
        step.next = node.Get("next@", following);
        // An explicit 0 is kept, because KeepWayInStory would take it for a step outside the story
        // and put the following step in its place.
        if (step.next != kNoWay)
            step.next = KeepWayInStory(storyId, index, step.next, following, range);
        step.type = std::clamp(node.Get("type@"), 0, StoryStep::kLastType);
        node.ReadArray("or@", step.alternatives);
        for (int& alternative : step.alternatives)
            alternative = KeepWayInStory(storyId, index, alternative, kNoWay, range);
        node.ReadArray("values@", step.values);
        ++index;
    }
}

Tables LoadTables() {
    Tables tables;
    std::array<bool, gamedata::kStoryCount> read{};
    const auto tree = CZelProperty::Load(kStoryPath);
    for (platform::PropertyNode story : tree.All("stories/story")) {
        const int id = story.Get("id@");
        // The id is tested before it indexes read. The exchange marks an id as seen even if its
        // steps are then refused, so the first row with an id wins.
        if (id < 0 || id >= gamedata::kStoryCount) {
            zel_log_warning(kLogCategory, "%s: story %d is outside 0 to %d; it is left out", kStoryPath, id,
                            gamedata::kStoryCount - 1);
        } else if (std::exchange(read[id], true)) {
            zel_log_warning(kLogCategory, "%s: story %d comes twice; the second is left out", kStoryPath, id);
        } else {
            tables.stories[id] = ReadStory(story);
            ReadSteps(story, id, tables);
        }
    }
    return tables;
}

gamedata::DataTable<Tables> g_tables(LoadTables);

}  // namespace

bool StoryStep::HasText() const {
    return type == kPlayCountType || type == kClearCountType;
}

// Values 2 and 5 give "2 / 5". A battle step has its opponent in values[1], so it gets no text.
std::string StoryStep::GetText() const {
    return type == kBattleType ? std::string() : FormatString("%d / %d", values[0], values[1]);
}

namespace gamedata {

const StoryRow& GetStoryRow(int storyId) {
    return g_tables->stories[storyId >= 0 && storyId < kStoryCount ? storyId : 0];
}

const StoryStep& GetStoryStep(int stepIndex) {
    return g_tables->steps[stepIndex >= 0 && stepIndex < kStoryStepCount ? stepIndex : 0];
}

int GetFirstStoryStep(int storyId) {
    const auto& steps = g_tables->steps;
    // A story's steps are consecutive, so the first match is its start. Story 0 matches the empty
    // step 0 and so gives 0, like a story without a match.
    const auto found = std::ranges::find(steps, storyId, &StoryStep::story);
    return found != steps.end() ? static_cast<int>(found - steps.begin()) : 0;
}

}  // namespace gamedata
