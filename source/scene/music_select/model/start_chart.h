#pragma once

#include "scene/music_select/model/chart_selection.h"

// What music select settles before its list is built: the chart the cursor starts on, and the charts that are open
// for this visit only.

namespace MusicSelect {

/// Drops the last visit's temporary unlocks, raises this visit's, and returns a chart that can be selected.
ChartSelection ChooseStartChart(int folderId);
/// Opens again the charts that hidden commands unlocked earlier in the credit; forgets them at its first stage.
void ReraiseHiddenCommandUnlocks();

}  // namespace MusicSelect
