#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// What many screens show of the player, and the player's totals. Main thread only.

/// "GUEST" for a player without a name.
std::string GetPlayerNameText();
/// "NOCARD" for a player without a card.
std::string GetPlayerCodeText();
/// Bit n: the player holds a creator item of type n.
std::uint32_t GetCreatorItemMask();
/// Remembers the chart slot nearest to this number.
void SetLastMusicType(int chart);

namespace gamedata {

/// Remembers the chart just played; NOVICE for a number that is no chart slot.
void SetLastMusic(int musicId, int chart);

}  // namespace gamedata

/// The stamp in a slot, which the stamp list may not know. A number that is no slot stands for slot 0.
std::optional<int> GetSelectedChatStamp(int slot);

namespace gamedata {
class AvailableCharts;
}  // namespace gamedata

/// Recomputes the counters that follow from the chart records; once a credit, before the save.
void UpdatePlayerStatistics();
void UpdatePlayerStatistics(const gamedata::AvailableCharts& charts);
void GrantAchievements(std::span<const int> achievementIds);
