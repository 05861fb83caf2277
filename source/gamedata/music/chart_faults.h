#pragma once

#include <set>
#include <utility>

// The charts that the data check at boot found unplayable. None of them is offered, whatever the
// music database and the service say. Any thread may ask.

/// A music id and a chart slot.
using MusicChartKey = std::pair<int, int>;

/// Replaces the whole list.
void SetUnplayableCharts(std::set<MusicChartKey> charts);
bool IsChartPlayable(int musicId, int chart);
