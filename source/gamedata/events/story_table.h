#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/player/player_items.h"

namespace gamedata {

inline constexpr int kStoryCount = 34;
inline constexpr int kStoryStepCount = 293;
/// As a step: the story is over.
inline constexpr int kStoryFinished = 0x7FFFFFFF;
/// The route flags have a bit for each of a story's first steps, which is as long as a story may be.
inline constexpr int kStoryRouteStepCount = 32;

/// What opens a story, and what follows it.
struct StoryRow {
    int nextStory = 0;
    std::vector<int> requiredStories;
    int kind = 1;
    int characterId = 0;  ///< A crew that must have reached level 10; 0 for none.
    std::optional<ItemType> itemType;
    std::uint32_t itemId = 0;
    std::uint32_t minimumItemValue = 0;
};

}  // namespace gamedata

/// One step of a story. Step 0, and any that the data leaves out, is empty and belongs to story 0.
struct StoryStep {
    static constexpr int kLastType = 22;
    static constexpr int kBattleType = 18;

    /// Whether the step counts something up, and has a text for it.
    bool HasText() const;
    std::string GetText() const;
    /// Of a battle step.
    int GetOpponentId() const { return values[1]; }

    int story = 0;
    int next = 0;
    std::array<int, 2> alternatives{};
    int type = 0;
    std::array<int, 3> values{};
};

namespace gamedata {

// Both are read at first use. A number out of range gives row 0. A story whose steps are outside the table or
// overlap another's is logged and left without steps; a way on that leaves its story is logged and left out.
const StoryRow& GetStoryRow(int storyId);
const StoryStep& GetStoryStep(int stepIndex);
/// 0 for a story without steps.
int GetFirstStoryStep(int storyId);

}  // namespace gamedata
