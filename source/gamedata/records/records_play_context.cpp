/*
 * Answers the music code's questions about the current play by passing them on to the player's,
 * stages', battles' and catalog's records. The context has no data of its own, so each answer
 * reflects the records at the moment of the call. Two methods do more than read: one stores a
 * chart unlock, and the catalog check can unlock a chart on its way.
 */
#include "gamedata/records/records_play_context.h"

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/progress/player_radar.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_choice.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/stage/stage_result_game_data.h"

namespace gamedata {

namespace {

// Lives as long as the program, so it can stay attached while records come and go.
RecordsPlayContext g_recordsContext;

}  // namespace

bool RecordsPlayContext::HasCard() const {
    return GetPlayerInfo().hasCard;
}

bool RecordsPlayContext::IsProfileLoaded() const {
    // A virtual call, so a derived context that overrides HasCard changes this answer too.
    return HasCard();
}

std::string RecordsPlayContext::GetPlayerCode() const {
    return GetPlayerCodeText();
}

std::string RecordsPlayContext::GetPlayerName() const {
    return GetPlayerNameText();
}

bool RecordsPlayContext::IsExScoreDisplayEnabled() const {
    // The leading :: picks the free function. Without it the name would mean this method, which
    // would call itself without end; the same holds for the two other calls written this way.
    return ::IsExScoreDisplayEnabled();
}

// One id per stage in the order of the stage results, so music played twice appears twice.
std::vector<int> RecordsPlayContext::GetStageMusicIds() const {
    std::vector<int> musicIds;
    for (const StageRecord& stage : GetStageResults().GetStages())
        musicIds.push_back(stage.musicId);
    return musicIds;
}

bool RecordsPlayContext::AnyStageMarked() const {
    return GetStageResults().AnyStageMarked();
}

int RecordsPlayContext::GetRecordedStageCount() const {
    return GetStageResults().GetStageCount();
}

bool RecordsPlayContext::IsOnlineBattle() const {
    return !IsLocalMatchMode(GetBattleProgressData()->GetKind());
}

int RecordsPlayContext::GetBattleStageCount() const {
    // Needs battle progress with its arena progress in place, as neither pointer is checked.
    return GetBattleProgressData()->GetArenaProgress()->GetStageCount();
}

bool RecordsPlayContext::IsExScoreBattle() const {
    return GetBattleProgressData()->GetArenaProgress()->IsDecidedByExScore();
}

int RecordsPlayContext::GetLevelCap(int skillLevel, int stageIndex) const {
    return ::GetLevelCap(skillLevel, stageIndex);
}

std::uint32_t RecordsPlayContext::CalcTrackKelvance(int musicId, int chart, std::uint32_t score, ScoreGrade grade,
                                                    ClearType clear) const {
    return ::CalcTrackKelvance(musicId, chart, score, grade, clear);
}

RadarMap RecordsPlayContext::CalcChartRadarPoints(int musicId, int chart, std::uint32_t score,
                                                  std::uint32_t exScore) const {
    return PlayerRadarUtility::CalcChartRadar(musicId, chart, score, exScore);
}

void RecordsPlayContext::StoreChartUnlock(int musicId, int chart) {
    // One bit per chart: chart 3 is stored as 8.
    GetPlayerItems().SetItem(ItemType::Music, musicId, 1u << chart);
}

// Adds the catalog's reason for a lock to the given flags. A chart without a catalog entry, or
// with an entry in any state not handled below, gets kLocked alone, and the flags passed in are
// dropped.
std::uint32_t RecordsPlayContext::AddCatalogLockFlags(std::uint32_t flags, int musicId, int chart) {
    const CatalogEntry* entry = GameData<CCatalogInfoGameData>().FindEntryByItem(musicId, chart);
    if (!entry)
        return LockFlag::kLocked;
    // The entry was found by this same music and chart, so it holds the item. An item no longer
    // locked needs no further reason, whatever state its entry is in.
    if (entry->FindItem(musicId, chart)->flag != UnlockState::Locked)
        return flags;
    switch (entry->state) {
        case CatalogState::ConditionPending: return flags | LockFlag::kConditionPending;
        case CatalogState::ForSale: return flags | LockFlag::kForSale;
        // The condition is met but the item is still locked, so the chart is unlocked here and no
        // lock is added.
        case CatalogState::ConditionMet: UnlockChart(musicId, chart); return flags;
        case CatalogState::Complete: return flags;
        default: return LockFlag::kLocked;
    }
}

void AttachRecordsPlayContext() {
    AttachPlayContext(g_recordsContext);
}

}  // namespace gamedata
