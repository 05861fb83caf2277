#pragma once

#include <set>
#include <utility>

namespace gamedata {

// The charts that the data check at boot, or a later load, found unplayable. None of them is offered, whatever the
// music database and the service say. Any thread may ask.

/// A music id and a chart slot.
using MusicChartKey = std::pair<int, int>;

/// Replaces the whole list.
void SetUnplayableCharts(std::set<MusicChartKey> charts);
/// Adds one that was found at fault when it was to be played.
void MarkChartUnplayable(int musicId, int chart);
bool IsChartPlayable(int musicId, int chart);

}  // namespace gamedata
