#pragma once

#include "gamedata/music/music_ids.h"

struct MusicInfoEntry;

namespace gamedata {

// The rules that pick a chart. Main thread only.

/// The chart slots as the player steps through them.
inline constexpr int kChartDisplayOrder[kChartCount] = {kChartNovice, kChartAdvanced, kChartExhaust, kChartMaximum,
                                                        kChartFourthTier};

}  // namespace gamedata

/// Moves along the display order, past the music's locked charts; stays when there is no chart to go to.
/// With kNoMusic, no chart counts as locked.
int StepDifficulty(int current, int steps, int musicId);

namespace gamedata {

enum class ChartSearch { Unlocked, StillToUnlock };

}  // namespace gamedata

/// The nearest such chart at or below `start`, else the lowest one above; kNoChart when there is none.
int FindOpenDifficulty(int start, int musicId, gamedata::ChartSearch search);

/// The highest stored level that may be chosen at a stage.
int GetLevelCap(int skillLevel, int stageIndex);

namespace gamedata {

struct ChartPick {
    const MusicInfoEntry* music = nullptr;
    int chart = kChartNovice;
};

}  // namespace gamedata

/// A playable chart of a stored level; of any allowed level when there is none, or for kNoLevel. The last resort is
/// the default music, which may be null.
gamedata::ChartPick PickRandomChart(int level);
int GetDefaultMusicId();
