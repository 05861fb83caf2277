#pragma once

namespace gamedata {

// The prefectures of Japan that the player has played in, numbered from 1 as in ISO 3166-2:JP.

inline constexpr int kPrefectureCount = 47;

}  // namespace gamedata

/// Adds the prefecture first when the cabinet stands in it.
bool CheckPrefecturePlayed(int prefecture);
/// Groups are numbered 1 to 7; any other has no prefecture and is complete.
bool IsRegionGroupComplete(int group);
bool AreAllPrefecturesPlayed();
