#pragma once

#include "gamedata/music/music_info_entry.h"

/// The player's six strengths: on each axis, the sum of the 50 best musics. Main thread only.
namespace PlayerRadarUtility {

/// Empty for a music that does not count.
gamedata::RadarMap CalcChartRadar(int musicId, int chart, std::uint32_t score, std::uint32_t exScore);

/// Rebuilds the profile's sums and thresholds from the chart records.
void UpdatePlayerRadar();

/// 20000 is full.
gamedata::RadarMap GetPlayerRadar();
bool IsChartInPlayerRadarTop(RadarAxis axis, int musicId, int chart);

}  // namespace PlayerRadarUtility
