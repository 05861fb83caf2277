#pragma once

#include <cstdint>
#include <vector>

#include "scene/music_select/model/chart_selection.h"

// What music select settles before its list is built: the chart the cursor starts on, and the charts that are open
// for this visit only.

namespace MusicSelect {

/// Drops the last visit's temporary unlocks, raises this visit's, and returns a chart that can be selected.
ChartSelection ChooseStartChart(int folderId);
/// Opens again the charts that hidden commands unlocked earlier in the credit; forgets them at its first stage.
void ReraiseHiddenCommandUnlocks();

}  // namespace MusicSelect

namespace MusicSelect {

/// A chart that an extra track opens for the rest of the credit when another chart was played well enough.
struct InCreditUnlock {
    int musicId = gamedata::kNoMusic;
    int chart = gamedata::kNoChart;
    int sourceMusicId = gamedata::kNoMusic;
    int lowestSourceChart = gamedata::kNoChart;  ///< kNoChart: any.
    std::uint32_t minimumClear = 0;
    std::uint32_t minimumGrade = 0;
};

/// Filled by whoever receives the conditions; empty until then.
std::vector<InCreditUnlock>& InCreditUnlocks();

}  // namespace MusicSelect
