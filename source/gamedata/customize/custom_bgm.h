#pragma once

#include <string>

#include "gamedata/music/music_ids.h"

/// A piece that the player can choose to hear in the menus. Entry 0, the default, plays the system's menu music.
struct CustomBgmEntry {
    int id = 0;
    std::string fileName = "custom_00_default.s3p";  ///< In "/data/sound/custom/".
    float bpm = 180.0f;
    int musicId = gamedata::kNoMusic;  ///< The music that the piece comes from.
};

namespace gamedata {

inline constexpr int kDefaultCustomBgm = 0;
inline constexpr int kCustomBgmCount = 82;

/// Reads the entries other than the default. Main thread, at start-up.
void LoadCustomBgmTable();

}  // namespace gamedata

/// The default entry for a number that has none.
const CustomBgmEntry& GetCustomBgmEntry(int number);

/// The player's choice; the default when that is out of range or the service has switched it off.
int GetSelectedCustomBgm();
