/*
 * Answers whether a chart is offered and how far it is unlocked by joining two sources, the
 * music's entry and the player's ChartRecord. The id variants look up the entry and hand it to the
 * entry variants. The lock queries go through GetChartEntryLockFlags, so what a missing record or
 * a free chart means for a lock is settled in that one place. The functions at the end change
 * records, and since the queries read stored flags, they have the flags recomputed after a change
 * of state.
 */
#include "gamedata/music/chart_availability.h"

#include "gamedata/music/chart_faults.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/music/play_context.h"
#include "gamedata/registry.h"

namespace {

constexpr std::uint32_t kFlaggedGenre = 0x100;

ChartRecord* FindChartRecord(int musicId, int chart) {
    return gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
}

}  // namespace

const MusicInfoEntry* FindMusic(int musicId) {
    return gamedata::GameData<CMusicInfoGameData>().FindMusic(musicId);
}

namespace gamedata {

bool IsMusicJacketMasked(int musicId) {
    const MusicInfoEntry* music = FindMusic(musicId);
    return music && IsAnyJacketMasked(*music);
}

}  // namespace gamedata

bool IsChartEntryAvailable(const MusicInfoEntry* entry, int chart) {
    if (!entry)
        return false;
    // Any limited type but Unavailable settles the matter without a look at the player's record.
    if (GetChartLimitedType(*entry, chart) != gamedata::LimitedType::Unavailable)
        return true;
    // An Unavailable chart is still offered when the player's record marks it free and the fault
    // list does not name it.
    const ChartRecord* record = FindChartRecord(entry->id, chart);
    return record && record->free && gamedata::IsChartPlayable(entry->id, chart);
}

bool IsChartAvailable(int musicId, int chart) {
    return IsChartEntryAvailable(FindMusic(musicId), chart);
}

bool IsMusicAvailable(const MusicInfoEntry* entry) {
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (IsChartEntryAvailable(entry, chart))
            return true;
    }
    return false;
}

// A null entry or a bad slot gives kLocked, so such input fails IsChartEntryUnlocked and
// IsChartEntryFree alike.
std::uint32_t GetChartEntryLockFlags(const MusicInfoEntry* entry, int chart) {
    if (!entry || !gamedata::IsChartSlot(chart))
        return LockFlag::kLocked;
    const ChartRecord* record = FindChartRecord(entry->id, chart);
    return record && !record->free ? record->lockFlags : 0;
}

// Tests two flags only. A chart with just kForSale (0x2) or a level cap flag counts as unlocked
// here, though IsChartEntryFree says no to it.
bool IsChartEntryUnlocked(const MusicInfoEntry* entry, int chart) {
    return (GetChartEntryLockFlags(entry, chart) & (LockFlag::kLocked | LockFlag::kNeedsCard)) == 0;
}

bool IsChartUnlocked(int musicId, int chart) {
    return IsChartEntryUnlocked(FindMusic(musicId), chart);
}

bool HasUnlockedChart(const MusicInfoEntry* entry) {
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (IsChartEntryUnlocked(entry, chart))
            return true;
    }
    return false;
}

// Goes by the flags, not by the record's `free` field: a chart whose `free` is false still passes
// when no flag is set.
bool IsChartEntryFree(const MusicInfoEntry* entry, int chart) {
    return GetChartEntryLockFlags(entry, chart) == 0;
}

bool IsChartFree(int musicId, int chart) {
    return IsChartEntryFree(FindMusic(musicId), chart);
}

bool IsChartEntryLevelLimited(const MusicInfoEntry* entry, int chart) {
    return (GetChartEntryLockFlags(entry, chart) & (LockFlag::kOpensAtStage1 | LockFlag::kOpensAtStage2)) != 0;
}

// When both level flags are set, the earlier stage wins.
int GetChartEntryOpenStage(const MusicInfoEntry* entry, int chart) {
    if (!IsChartEntryLevelLimited(entry, chart))
        return gamedata::GetPlayContext().GetRecordedStageCount();
    return (GetChartEntryLockFlags(entry, chart) & LockFlag::kOpensAtStage1) != 0 ? 1 : 2;
}

namespace gamedata {

bool IsChartEntryForSale(const MusicInfoEntry* entry, int chart) {
    return (GetChartEntryLockFlags(entry, chart) & LockFlag::kForSale) != 0;
}

bool IsChartEntryConditionPending(const MusicInfoEntry* entry, int chart) {
    return (GetChartEntryLockFlags(entry, chart) & LockFlag::kConditionPending) != 0;
}

}  // namespace gamedata

// A chart held back by kLocked or kNeedsCard reports Locked, whatever state its record holds.
gamedata::UnlockState GetChartUnlockState(int musicId, int chart) {
    const ChartRecord* record = FindChartRecord(musicId, chart);
    return record && IsChartUnlocked(musicId, chart) ? record->unlockState : gamedata::UnlockState::Locked;
}

void RaiseChartUnlockState(int musicId, int chart, gamedata::UnlockState state) {
    ChartRecord* record = FindChartRecord(musicId, chart);
    // The comparison lets the state only rise: Locked to Opened passes, Unlocked to Opened returns
    // with the record untouched.
    if (!record || !IsChartAvailable(musicId, chart) || state <= record->unlockState ||
        state > gamedata::UnlockState::Unlocked)
        return;
    // The old state has to be kept before it is overwritten, and the flags recomputed last,
    // because the lock rules read the new state.
    record->previousUnlockState = record->unlockState;
    record->unlockState = state;
    gamedata::GameData<CMusicRecordGameData>().UpdateLockFlags(*record);
}

// The unlock is stored for any valid slot, even when the raise did nothing because the chart
// already was Unlocked or is not available.
void UnlockChart(int musicId, int chart) {
    RaiseChartUnlockState(musicId, chart, gamedata::UnlockState::Unlocked);
    if (gamedata::IsChartSlot(chart))
        gamedata::GetPlayContext().StoreChartUnlock(musicId, chart);
}

void RevertTemporaryUnlocks() {
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    // One set of rules serves the whole loop, so the records are judged by the same state of the
    // credit.
    const gamedata::ChartLockRules rules = records.GetLockRules();
    for (ChartRecord& record : records.GetChartRecords()) {
        if (record.unlockState != gamedata::UnlockState::Opened)
            continue;
        // `free` and the state must be reset before the rules run: Apply asks the catalogue for
        // flags only when the record is Locked and not free.
        record.free = false;
        record.previousUnlockState = gamedata::UnlockState::Opened;
        record.unlockState = gamedata::UnlockState::Locked;
        rules.Apply(record);
    }
}

void OpenFlaggedGenreCharts() {
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            // The genre is a set of bits, so a music with other genres besides the flagged one is
            // included. Charts that are already Opened but still carry a flag pass this test and
            // are then left alone by the raise.
            if ((music->genre & kFlaggedGenre) != 0 && !IsChartEntryFree(music, chart))
                RaiseChartUnlockState(music->id, chart, gamedata::UnlockState::Opened);
        }
    }
}
