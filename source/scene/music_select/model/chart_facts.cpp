/*
 * Gathers what is known of one chart into a ChartFacts, so that sorting and grouping need no
 * further lookups. Record, music entry and mix are looked up in turn, and each part that is
 * missing leaves its fields at their defaults. The record comes before the music entry, because
 * the EX rate and shortfall are worked out from the best EX score.
 */
#include "scene/music_select/model/chart_facts.h"

#include <algorithm>

#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/registry.h"

namespace MusicSelect {

namespace {

// These two limits hold for the player's records and for mix results alike.
constexpr int kHighestClear = 5;
constexpr int kHighestGrade = 10;

// The negative is cut off before the cast: -1 gives 0, where a bare cast would give 4294967295. A
// null record gives 0 too.
std::uint32_t MixValue(const AutomaRecordData* record, AutomaRecordData::Value value) {
    return record ? static_cast<std::uint32_t>(std::max(record->values[value], 0)) : 0;
}

}  // namespace

ChartFacts GetChartFacts(const ChartSelection& chart) {
    ChartFacts facts;
    facts.chart = chart.chart;
    facts.music = FindMusic(chart.musicId);
    facts.kind = GetBestRecordKind();
    // An empty selection or a chart that is no slot never reaches the record table.
    if (gamedata::IsTableMusicId(chart.musicId) && gamedata::IsChartSlot(chart.chart))
        facts.record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(chart.musicId, chart.chart);
    if (const ChartRecord* record = facts.record) {
        // Clamped as a signed number and converted afterwards, so a negative value ends at 0 and
        // not at the upper limit.
        facts.m_bestClear = static_cast<std::uint32_t>(
            std::clamp(static_cast<int>(GetRecordBestClear(*record, facts.kind)), 0, kHighestClear));
        facts.m_bestGrade = static_cast<std::uint32_t>(
            std::clamp(static_cast<int>(GetRecordBestValue(*record, facts.kind)), 0, kHighestGrade));
        facts.m_bestScore = GetRecordBestScore(*record, facts.kind);
        facts.m_bestExScore = GetRecordBestExScore(*record, facts.kind);
    }
    if (const MusicInfoEntry* music = facts.music) {
        facts.m_level = gamedata::GetChartLevel(*music, chart.chart);
        facts.m_difficultyType = static_cast<int>(GetDifficultyType(*music, chart.chart));
        facts.m_releaseDate = music->distribution_date;
        // Both readings are views of the entry's text and hold only as long as the entry does.
        facts.titleReading = music->title_yomigana;
        facts.artistReading = music->artist_yomigana;
        // Without a record this is 0.
        const auto ex = static_cast<int>(facts.m_bestExScore);
        facts.m_exScoreRate = GetChartExScoreRate(*music, chart.chart, ex);
        facts.m_exScoreShortfall = GetChartRemainingExScore(*music, chart.chart, ex);
        if (const HiscoreEntry* entry = gamedata::GameData<CMusicHiscoreGameData>().GetEntry(music->id, chart.chart))
            facts.m_clearRate = entry->clearRate;
    }
    // The generated-track music without a mix key is treated as an ordinary chart.
    facts.isMix = chart.musicId == gamedata::kGeneratedMusicId && chart.HasMix();
    if (facts.isMix) {
        facts.track = gamedata::GameData<CAutomationTrackGameData>().GetTrack(chart.mix);
        facts.trackRecord = gamedata::GameData<CAutomationRecordGameData>().GetRecord(chart.mix);
        const AutomaRecordData* record = facts.trackRecord.get();
        // Only the upper limit is needed here, since MixValue has already removed negatives: a
        // stored 7 becomes 5 and a stored -2 becomes 0.
        facts.m_mixClear = std::min<std::uint32_t>(MixValue(record, AutomaRecordData::kClearMark), kHighestClear);
        facts.m_mixGrade = std::min<std::uint32_t>(MixValue(record, AutomaRecordData::kGrade), kHighestGrade);
        facts.m_mixScore = MixValue(record, AutomaRecordData::kScore);
        // Results can exist without the track, and then level, slot and date stay 0.
        if (facts.track) {
            facts.m_mixLevel = GetMaxSourceChartLevel(*facts.track, gamedata::GameData<CMusicInfoGameData>());
            facts.m_mixHighestSlot = GetMaxSourceDifficulty(*facts.track);
            facts.m_mixDate = facts.track->distribution_date;
        }
    }
    return facts;
}

}  // namespace MusicSelect
