#pragma once

#include "gamedata/music/chart_record.h"

// Whether a chart is offered on this cabinet, and how far the player has unlocked it. A null entry
// or a number that is no chart slot is neither.

/// The service's version of a music when there is one, else the file's; null for an unknown id.
const MusicInfoEntry* FindMusic(int musicId);

namespace gamedata {

/// Whether the music is known and one of its charts has its jacket masked in this region: what shows its art goes
/// with that mask.
bool IsMusicJacketMasked(int musicId);

}  // namespace gamedata

bool IsChartEntryAvailable(const MusicInfoEntry* entry, int chart);
bool IsChartAvailable(int musicId, int chart);
/// True when any of the music's charts is available.
bool IsMusicAvailable(const MusicInfoEntry* entry);

/// 0 for a free chart and for a music that has no chart records.
std::uint32_t GetChartEntryLockFlags(const MusicInfoEntry* entry, int chart);
bool IsChartEntryUnlocked(const MusicInfoEntry* entry, int chart);
bool IsChartUnlocked(int musicId, int chart);
/// True when any of the music's charts is unlocked, available or not.
bool HasUnlockedChart(const MusicInfoEntry* entry);
/// Whether the chart has no lock flag at all.
bool IsChartEntryFree(const MusicInfoEntry* entry, int chart);
bool IsChartFree(int musicId, int chart);
/// Whether the chart is above the level cap of this stage.
bool IsChartEntryLevelLimited(const MusicInfoEntry* entry, int chart);
/// The stage index from which the level cap allows the chart; the present one when it does now.
int GetChartEntryOpenStage(const MusicInfoEntry* entry, int chart);

namespace gamedata {

bool IsChartEntryForSale(const MusicInfoEntry* entry, int chart);
bool IsChartEntryConditionPending(const MusicInfoEntry* entry, int chart);

}  // namespace gamedata

gamedata::UnlockState GetChartUnlockState(int musicId, int chart);

/// Raises an available chart's state and recomputes its lock flags; never lowers it.
void RaiseChartUnlockState(int musicId, int chart, gamedata::UnlockState state);
/// Makes the chart the player's, in the chart record and in the items that are saved.
void UnlockChart(int musicId, int chart);
/// Locks the charts again that were only opened for now.
void RevertTemporaryUnlocks();
/// Opens, for now, the locked charts of the genre that is flagged for it.
void OpenFlaggedGenreCharts();
