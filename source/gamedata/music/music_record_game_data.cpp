/*
 * Holds one record per music id and chart, fills them from the service's reply and keeps their
 * lock flags in step with the selection rules. A reset empties the table and opens the free
 * charts; a reply then overwrites the results chart by chart and derives rating, radar points and
 * the highest cleared level from them. The lock flags depend on the skill level and level range
 * held here, and setting either one alone leaves the flags as they were until an update applies
 * the rules.
 */
#include "gamedata/music/music_record_game_data.h"

#include <algorithm>
#include <array>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_lock_rules.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/play_context.h"
#include "gamedata/registry.h"
#include "platform/property.h"

namespace {

/// The results that follow the music id and the chart, in the order in which the service sends them.
void ReadResults(ChartRecord& record, std::span<const std::uint32_t> values) {
    // Takes 20 values without checking the length, so the span must hold that many: the 22 of a
    // chart less its id and chart number. The order of these lines is the format, and moving one
    // shifts all that follow.
    auto next = values.begin();
    record.score1 = *next++;
    record.exScore1 = *next++;
    record.clear1 = ClearTypeFromServiceCode(*next++);
    record.grade1 = GradeFromServiceCode(*next++);
    record.value1a = *next++;
    record.playCount1 = *next++;
    record.value1b = *next++;
    record.value1c = *next++;
    record.value1d = *next++;
    record.score2 = *next++;
    record.clear2 = ClearTypeFromServiceCode(*next++);
    record.grade2 = GradeFromServiceCode(*next++);
    record.value2a = *next++;
    record.playCount2 = *next++;
    record.value16 = *next++;
    record.score3 = *next++;
    record.clear3 = ClearTypeFromServiceCode(*next++);
    record.grade3 = GradeFromServiceCode(*next++);
    record.playCount3 = *next++;
    record.exScore3 = *next;
}

}  // namespace

// Sized once for every id and chart. Later resets write into the same places, so pointers from
// GetChartRecord stay valid.
CMusicRecordGameData::CMusicRecordGameData() : m_records(gamedata::kChartCount * gamedata::kMusicIdCount) {}

void CMusicRecordGameData::Initialize() {
    gamedata::LoadMusicPanelTable();
    CBaseGameData::Initialize();
}

void CMusicRecordGameData::Reset() {
    // What is left of a wait begun earlier, or a whole one.
    gamedata::CommonRequestWait wait = m_resetWait.value_or(gamedata::CommonRequestWait());
    // The stored wait is used up here; without another BeginResetWait, the next Reset begins a
    // whole one.
    m_resetWait.reset();
    wait.WaitOut();
    ResetWithoutWaiting();
}

void CMusicRecordGameData::ResetWithoutWaiting() {
    // The rules go back to none before OpenFreeCharts at the end applies them, or the old player's
    // limits would shape the new flags.
    m_rulesSkillLevel = kNoSkillLevel;
    m_levelRangeIndex.reset();
    m_highestClearedLevel = gamedata::kNoLevel;
    for (int musicId = 0; musicId < gamedata::kMusicIdCount; ++musicId) {
        // An id without a music gets a default record, which does not carry the id.
        const bool exists = FindMusic(musicId) != nullptr;
        for (int chart = 0; chart < gamedata::kChartCount; ++chart)
            *GetChartRecord(musicId, chart) = exists ? ChartRecord{.musicId = musicId, .chart = chart} : ChartRecord{};
    }
    OpenFreeCharts();
}

bool CMusicRecordGameData::ReadLoadMusicReply(platform::PropertyNode reply) {
    for (platform::PropertyNode info : reply.All("music/info")) {
        // Made anew for each chart, so that a value left out reads as 0 and not as the one of the
        // chart before.
        std::array<std::uint32_t, kParamCount> params{};
        // Only the last value may be left out.
        if (info.ReadArray("param", params) >= kParamCount - 1)
            ApplyRecordParams(params);
    }
    return true;
}

void CMusicRecordGameData::ApplyRecordParams(std::span<const std::uint32_t, kParamCount> params) {
    const int musicId = static_cast<int>(params[0]);
    const int chart = static_cast<int>(params[1]);
    ChartRecord* record = GetChartRecord(musicId, chart);
    if (!record)
        return;
    // The results must be in the record first, since the best score and clear below are worked out
    // from it.
    ReadResults(*record, params.subspan<2>());

    const std::uint32_t score = GetRecordBestScore(*record, gamedata::RecordKind::BestOfTwo);
    const gamedata::ClearType clear = GetRecordBestClear(*record, gamedata::RecordKind::BestOfTwo);
    const gamedata::PlayContext& context = gamedata::GetPlayContext();
    record->rating = context.CalcTrackKelvance(musicId, chart, score,
                                               GetRecordBestValue(*record, gamedata::RecordKind::BestOfTwo), clear);
    // Writes the axes that the context returns; the others keep their points.
    for (const auto& [axis, points] : context.CalcChartRadarPoints(musicId, chart, score, record->exScore1))
        record->radarPoints[static_cast<int>(axis)] = points;

    const MusicInfoEntry* music = FindMusic(musicId);
    // The level can only rise here; ResetWithoutWaiting takes it back. The chart number is a valid
    // index because a record was found for it.
    if (music && clear >= gamedata::ClearType::Complete)
        m_highestClearedLevel = std::max(m_highestClearedLevel, music->level[chart]);
}

ChartRecord* CMusicRecordGameData::GetChartRecord(int musicId, int chart) {
    return gamedata::IsTableMusicId(musicId) && gamedata::IsChartSlot(chart)
               ? &m_records[chart * gamedata::kMusicIdCount + musicId]
               : nullptr;
}

gamedata::ChartLockRules CMusicRecordGameData::GetLockRules() const {
    return {m_rulesSkillLevel, m_levelRangeIndex};
}

void CMusicRecordGameData::UpdateLockFlags(ChartRecord& record) {
    GetLockRules().Apply(record);
}

void CMusicRecordGameData::ApplyLevelRange(std::optional<int> rangeIndex) {
    // The range has to be set before the update, which builds its rules from it.
    SetLevelRange(rangeIndex);
    UpdateAllLockFlags();
}

void CMusicRecordGameData::UpdateAllLockFlags() {
    // Built once for the whole table, as the rules do not change during the loop.
    const gamedata::ChartLockRules rules = GetLockRules();
    for (ChartRecord& record : m_records)
        rules.Apply(record);
}

void CMusicRecordGameData::ResetMusicUnlocks(int musicId) {
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (ChartRecord* record = GetChartRecord(musicId, chart)) {
            record->unlockState = record->previousUnlockState = gamedata::UnlockState::Locked;
            record->free = false;
            // Set directly and not through the rules, so flags from level limits are gone until
            // the next update.
            record->lockFlags = LockFlag::kLocked;
        }
    }
}

void CMusicRecordGameData::OpenFreeCharts() {
    const gamedata::ChartLockRules rules = GetLockRules();
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            ChartRecord* record = GetChartRecord(music->id, chart);
            // Charts of another type are passed over and keep their state; this function locks
            // nothing.
            if (!record || GetChartLimitedType(*music, chart) != gamedata::LimitedType::Open)
                continue;
            // Both states are set alike, so the opening does not show as a change between them.
            record->unlockState = record->previousUnlockState = gamedata::UnlockState::Opened;
            rules.Apply(*record);
        }
    }
}
