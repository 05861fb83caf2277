#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedata/base_game_data.h"
#include "gamedata/events/story_table.h"

namespace platform {
class PropertyNode;
}

/// Where the player stands in one story.
struct StoryEntry {
    int storyId = 0;
    int progress = 0;  ///< A step, or kStoryFinished.
    int progressParam = 0;
    int clearCount = 0;
    int clearCountAtLoad = 0;
    std::uint32_t routeFlags = 0;  ///< Bit n: the story's step n was passed.
    bool changed = false;
    bool open = false;
    std::string stepText;
};

/// The player's progress through the stories. Main thread only.
class CStoryGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::Story;

    void Reset() override;
    void Clear() override { Reset(); }

    /// After the player's items, which hold progress of an older form. Tells whether the current story is open.
    bool ReadLoadReply(platform::PropertyNode reply);
    /// Also brings those items up to date.
    bool WriteSaveRequest(platform::PropertyNode request) const;

    // An unknown id gives story 0.
    StoryEntry& GetEntry(int storyId);
    const StoryEntry& GetEntryAtLoad(int storyId) const;
    int GetCurrentStory() const { return m_currentStory; }
    /// The hit points of a battle step's opponent; 1 when there is no such opponent.
    int GetBattleTarget(int stepIndex) const;

    void UpdateOpenFlags();
    void UpdateStepTexts();

private:
    void ReadProgress(platform::PropertyNode info);
    void ConvertItemProgress(int itemStep, int itemParam);
    bool IsOpen(const gamedata::StoryRow& story) const;

    std::array<StoryEntry, gamedata::kStoryCount> m_entries;
    std::array<StoryEntry, gamedata::kStoryCount> m_entriesAtLoad;
    int m_currentStory = 0;
};
