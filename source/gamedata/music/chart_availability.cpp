#include "gamedata/music/chart_availability.h"

#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/music/play_context.h"
#include "gamedata/registry.h"

namespace {

ChartRecord* FindChartRecord(int musicId, int chart) {
    return GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
}

}  // namespace

const MusicInfoEntry* FindMusic(int musicId) {
    return GameData<CMusicInfoGameData>().FindMusic(musicId);
}

bool IsChartEntryAvailable(const MusicInfoEntry* entry, int chart) {
    if (!entry)
        return false;
    if (GetChartLimitedType(*entry, chart) != LimitedType::Unavailable)
        return true;
    const ChartRecord* record = FindChartRecord(entry->id, chart);
    return record && record->free;
}

bool IsChartAvailable(int musicId, int chart) {
    return IsChartEntryAvailable(FindMusic(musicId), chart);
}

bool IsMusicAvailable(const MusicInfoEntry* entry) {
    for (int chart = 0; chart < kChartCount; ++chart) {
        if (IsChartEntryAvailable(entry, chart))
            return true;
    }
    return false;
}

std::uint32_t GetChartEntryLockFlags(const MusicInfoEntry* entry, int chart) {
    if (!entry || !IsChartSlot(chart))
        return LockFlag::kLocked;
    const ChartRecord* record = FindChartRecord(entry->id, chart);
    return record && !record->free ? record->lockFlags : 0;
}

bool IsChartEntryUnlocked(const MusicInfoEntry* entry, int chart) {
    return (GetChartEntryLockFlags(entry, chart) & (LockFlag::kLocked | LockFlag::kNeedsCard)) == 0;
}

bool IsChartUnlocked(int musicId, int chart) {
    return IsChartEntryUnlocked(FindMusic(musicId), chart);
}

UnlockState GetChartUnlockState(int musicId, int chart) {
    const ChartRecord* record = FindChartRecord(musicId, chart);
    return record && IsChartUnlocked(musicId, chart) ? record->unlockState : UnlockState::Locked;
}

void RaiseChartUnlockState(int musicId, int chart, UnlockState state) {
    ChartRecord* record = FindChartRecord(musicId, chart);
    if (!record || !IsChartAvailable(musicId, chart) || state <= record->unlockState || state > UnlockState::Unlocked)
        return;
    record->previousUnlockState = record->unlockState;
    record->unlockState = state;
    GameData<CMusicRecordGameData>().UpdateLockFlags(*record);
}

void UnlockChart(int musicId, int chart) {
    RaiseChartUnlockState(musicId, chart, UnlockState::Unlocked);
    if (IsChartSlot(chart))
        GetPlayContext().StoreChartUnlock(musicId, chart);
}
