#pragma once

#include <span>

#include "gamedata/music/music_ids.h"

// The conditions that raise entries of the unlock catalogue, from "/data/others/unlock_conditions.xml".
// Main thread only.

/// Raises every entry whose condition holds. With `keepSeen` the change is no news. A holder of the blaster pass need
/// not have cleared the music just played.
void ApplyCatalogUnlockConditions(bool keepSeen, int musicJustPlayed = gamedata::kNoMusic);

/// Reads the table ahead of its first use, which would otherwise read it in a frame: on any thread.
void ReadUnlockConditionTables();

/// After a credit: the entries whose conditions the credit met are raised, as no news, and every chart's lock flags
/// follow what is now unlocked and available. A music's availability is read from its entry and its records when
/// asked, so it follows with them.
void RunPostPlayUnlockUpdate();

/// A music that an unlock folder of music select lists.
struct UnlockFolderEntry {
    int folderId = 0;
    int musicId = gamedata::kNoMusic;
    int chart = gamedata::kNoChart;  ///< The chart that the folder is about; kNoChart for all.
};

namespace gamedata {

inline constexpr int kAnyUnlockFolder = -1;

std::span<const UnlockFolderEntry> GetUnlockFolderTable();

}  // namespace gamedata

/// kNoChart asks for any chart of the music.
bool IsMusicInUnlockFolder(int folderId, int musicId, int chart);
