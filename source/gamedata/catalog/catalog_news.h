#pragma once

#include <vector>

#include "gamedata/music/music_info_entry.h"

// What has changed in the unlock catalogue since the player last saw it. Main thread only.

namespace gamedata {
enum class CatalogState : std::uint32_t;
}  // namespace gamedata

namespace gamedata {

struct CatalogNews {
    bool shown = false;
    int musicId = kNoMusic;
    PerChart<bool> charts{};  ///< Those that were still locked.
    CatalogState state{};
};

}  // namespace gamedata

/// Gives each change once, and unlocks the charts of the entries whose condition has been met.
std::vector<gamedata::CatalogNews> CollectCatalogNews();

/// Completes the entries whose charts are all unlocked. With `keepSeen` that is no news.
void HasCatalogConditionMet(bool keepSeen);
