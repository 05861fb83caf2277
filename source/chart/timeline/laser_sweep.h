#pragma once

#include <vector>

#include "chart/data/nyl_data.h"

namespace NYLTYPES {

/// The two lasers as one line that follows whichever is deflected further, cut into straight pieces.
std::vector<TimelineRecord> BuildLaserSweep(const NylData& chart);

/// A time as a position in a timeline; what lies before the song is at its start.
uint32_t TimelineSampleOf(float timeMs);

}  // namespace NYLTYPES
