#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

/// A chart that a player brings to a battle. It may come from a peer, and name nothing that this cabinet knows.
struct MusicPick {
    int musicId = 0;
    int chart = 0;

    auto operator<=>(const MusicPick&) const = default;
};

namespace gamedata {

/// Each player's picks in the order of choice, by slot.
using PicksBySlot = std::map<int, std::vector<MusicPick>>;

/// The card that is thrown at the final segment of a megamix battle.
struct MegamixFinalPick {
    std::uint32_t kind = 0;
    MusicPick source;
    std::uint32_t phrase = 0;

    bool operator==(const MegamixFinalPick&) const = default;
};

}  // namespace gamedata
