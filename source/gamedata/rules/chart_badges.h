#pragma once

namespace gamedata {

// The marks that music select puts on a chart for the player. Main thread only.

/// Which gauge a safe chart has been cleared with.
enum class SafeRule : int { Normal = 0, Hard = 2, SpecialFolder = 3 };

}  // namespace gamedata

/// The player has cleared the chart with that gauge, so that it can be played without risk.
bool IsChartSafe(gamedata::SafeRule rule, int musicId, int chart);
