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

std::uint32_t MixValue(const ChartFacts& facts, AutomaRecordData::Value value) {
    return facts.trackRecord ? static_cast<std::uint32_t>(std::max(facts.trackRecord->values[value], 0)) : 0;
}

}  // namespace

ChartFacts GetChartFacts(const ChartSelection& chart) {
    ChartFacts facts;
    facts.chart = chart.chart;
    facts.music = FindMusic(chart.musicId);
    facts.kind = GetBestRecordKind();
    if (IsTableMusicId(chart.musicId) && IsChartSlot(chart.chart))
        facts.record = GameData<CMusicRecordGameData>().GetChartRecord(chart.musicId, chart.chart);
    facts.isMix = chart.musicId == kGeneratedMusicId && chart.HasMix();
    if (facts.isMix) {
        facts.track = GameData<CAutomationTrackGameData>().GetTrack(chart.mix);
        facts.trackRecord = GameData<CAutomationRecordGameData>().GetRecord(chart.mix);
    }
    return facts;
}

std::uint32_t ChartFacts::BestClear() const {
    return record ? static_cast<std::uint32_t>(std::clamp(static_cast<int>(GetRecordBestClear(*record, kind)), 0, 5))
                  : 0;
}

std::uint32_t ChartFacts::BestGrade() const {
    return record ? static_cast<std::uint32_t>(std::clamp(static_cast<int>(GetRecordBestValue(*record, kind)), 0, 10))
                  : 0;
}

std::uint32_t ChartFacts::BestScore() const {
    return record ? GetRecordBestScore(*record, kind) : 0;
}

std::uint32_t ChartFacts::BestExScore() const {
    return record ? GetRecordBestExScore(*record, kind) : 0;
}

int ChartFacts::Level() const {
    return music ? GetChartLevel(*music, chart) : kNoLevel;
}

int ChartFacts::MaxExScore() const {
    return music && IsChartSlot(chart) ? std::max(music->max_exscore[static_cast<std::size_t>(chart)], 0) : 0;
}

int ChartFacts::DifficultyType() const {
    return music ? static_cast<int>(GetDifficultyType(*music, chart)) : 0;
}

std::uint32_t ChartFacts::ReleaseDate() const {
    return music ? music->distribution_date : 0;
}

std::uint32_t ChartFacts::ClearRate() const {
    const HiscoreEntry* entry = GameData<CMusicHiscoreGameData>().GetEntry(music ? music->id : kNoMusic, chart);
    return entry ? entry->clearRate : 0;
}

int ChartFacts::ExScoreRate() const {
    return music ? GetChartExScoreRate(*music, chart, static_cast<int>(BestExScore())) : 0;
}

int ChartFacts::ExScoreShortfall() const {
    return music ? GetChartRemainingExScore(*music, chart, static_cast<int>(BestExScore())) : 0;
}

std::uint32_t ChartFacts::MixClear() const {
    return std::min<std::uint32_t>(MixValue(*this, AutomaRecordData::kClearMark), 5);
}

std::uint32_t ChartFacts::MixGrade() const {
    return std::min<std::uint32_t>(MixValue(*this, AutomaRecordData::kGrade), 10);
}

std::uint32_t ChartFacts::MixScore() const {
    return MixValue(*this, AutomaRecordData::kScore);
}

int ChartFacts::MixLevel() const {
    return track ? GetMaxSourceChartLevel(*track, GameData<CMusicInfoGameData>()) : 0;
}

int ChartFacts::MixHighestSlot() const {
    return track ? GetMaxSourceDifficulty(*track) : 0;
}

std::uint32_t ChartFacts::MixDate() const {
    return track ? track->distribution_date : 0;
}

}  // namespace MusicSelect
