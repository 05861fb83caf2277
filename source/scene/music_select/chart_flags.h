#pragma once

#include "scene/music_select/model/chart_selection.h"

namespace MusicSelect {

/// What the main selection needs to know of the chart under the cursor.
struct ChartFlags {
    bool unlocked = false;     ///< No lock flag, or a generated track.
    bool purchasable = false;  ///< Priced, not yet bought, and within the player's blocks.
    bool limited = false;      ///< Above this stage's level cap.
    int price = 0;             ///< Of the chart and the easier ones that come with it; 0 when none.
};

ChartFlags GetChartFlags(const ChartSelection& chart);

}  // namespace MusicSelect
