#include "gamedata/events/story_table.h"

#include <algorithm>

#include "gamedata/data_table.h"
#include "platform/property.h"
#include "platform/text/format.h"

namespace {

constexpr std::string_view kStoryPath = "/data/others/story.xml";
constexpr int kPlayCountType = 3;
constexpr int kClearCountType = 4;

struct Tables {
    std::array<gamedata::StoryRow, gamedata::kStoryCount> stories;
    std::array<StoryStep, gamedata::kStoryStepCount> steps;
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

void ReadSteps(platform::PropertyNode story, int storyId, Tables& tables) {
    int index = story.Get("first_step@");
    for (platform::PropertyNode node : story.All("step")) {
        if (index < 1 || index >= gamedata::kStoryStepCount)
            return;
        StoryStep& step = tables.steps[index++];
        step.story = storyId;
        step.next = node.Get("next@", node.NextSibling() ? index : gamedata::kStoryFinished);
        step.type = std::clamp(node.Get("type@"), 0, StoryStep::kLastType);
        node.ReadArray("or@", step.alternatives);
        node.ReadArray("values@", step.values);
    }
}

Tables LoadTables() {
    Tables tables;
    const auto tree = CZelProperty::Load(kStoryPath);
    for (platform::PropertyNode story : tree.All("stories/story")) {
        if (const int id = story.Get("id@"); id >= 0 && id < gamedata::kStoryCount) {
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
    const auto found = std::ranges::find(steps, storyId, &StoryStep::story);
    return found != steps.end() ? static_cast<int>(found - steps.begin()) : 0;
}

}  // namespace gamedata
