#pragma once

#include <optional>
#include <span>

#include "gamedata/rules/music_pick.h"

namespace gamedata {

/// Stored levels, both included.
struct ArenaLevelRange {
    int low = 0;
    int high = 0;

    bool operator==(const ArenaLevelRange&) const = default;
};

}  // namespace gamedata

/// The highest level among the picks, and the two below it.
gamedata::ArenaLevelRange GetArenaPickLevelRange(std::span<const MusicPick> picks);
/// A playable chart of a music that nobody has picked, and that is no event's prize. Main thread only.
std::optional<MusicPick> PickRandomArenaChart(std::span<const MusicPick> picks, gamedata::ArenaLevelRange levels);
