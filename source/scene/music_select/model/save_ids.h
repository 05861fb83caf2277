#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/player/player_settings.h"

// The numbering under which the player's last folder and sort are stored. It only grows, so stored data survives
// editions that insert folders.

namespace MusicSelect {

inline constexpr std::uint32_t kFolderSaveIdCount = 202;
inline constexpr std::uint32_t kDefaultSortSaveId = PlayerSettings::kFirstSortSaveId;

/// -1 above 201.
int ConvertSaveIdToFolder(std::uint32_t saveId);
/// For folder ids 0 to 205; folders that only hold sub-folders come back as their first sub-folder.
std::uint32_t ConvertFolderToSaveId(std::uint32_t folderId);
/// For sort types 0 to 7: 0 is stored as 6, 1 to 6 as 0 to 5.
std::uint32_t ConvertSortToSaveId(std::uint32_t sort);
/// The inverse; an unknown save id is sort 0.
std::uint32_t ConvertSaveIdToSort(std::uint32_t saveId);

/// The sorts offered to the player: 0 to 6, and 7 where the EX-score rate counts. Asked anew on every call.
std::vector<std::uint32_t> GetAllowedSorts();

}  // namespace MusicSelect
