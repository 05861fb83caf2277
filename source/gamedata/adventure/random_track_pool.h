#pragma once

#include <cstdint>
#include <deque>
#include <optional>

// The musics that a random-track square can give: charts of earlier editions that are still for sale to this player.
// Main thread only.

namespace PawletAdventure {

struct RandomTrack {
    int musicId = 0;
    std::uint32_t chartMask = 0;
};
using RandomTrackPool = std::deque<RandomTrack>;

/// Empty until the first RefreshUnlocks.
RandomTrackPool& GetRandomTrackPool();
void RebuildRandomTrackPool(RandomTrackPool& pool);
/// Takes the track out of the pool.
std::optional<RandomTrack> DrawRandomTrack(RandomTrackPool& pool);
/// Works out anew, without any level limit, what the player has unlocked, and rebuilds the pool from that.
void RefreshUnlocks();

}  // namespace PawletAdventure
