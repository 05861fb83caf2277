#pragma once

#include <cstdint>
#include <memory>

#include "gamedata/music/chart_record.h"
#include "scene/music_select/model/chart_selection.h"

struct AutomaMusicData;
struct AutomaRecordData;

namespace MusicSelect {

/// What the sorts and groups read of one chart. Anything missing reads as zero or absent.
struct ChartFacts {
    const MusicInfoEntry* music = nullptr;
    const ChartRecord* record = nullptr;  ///< Only for table musics and chart slots.
    RecordKind kind = RecordKind::BestOfTwo;
    /// For a generated track: its track and its results, either may be null.
    std::shared_ptr<const AutomaMusicData> track;
    std::shared_ptr<const AutomaRecordData> trackRecord;
    bool isMix = false;

    std::uint32_t BestClear() const;
    std::uint32_t BestGrade() const;
    std::uint32_t BestScore() const;
    std::uint32_t BestExScore() const;
    /// The stored level, or kNoLevel.
    int Level() const;
    int MaxExScore() const;
    int DifficultyType() const;
    std::uint32_t ReleaseDate() const;
    /// Of all plays, in hundredths of a percent.
    std::uint32_t ClearRate() const;
    /// Per mille of the chart's highest EX score, 0 to 1000.
    int ExScoreRate() const;
    /// How many EX points the best lacks, 0 to the maximum.
    int ExScoreShortfall() const;

    std::uint32_t MixClear() const;
    std::uint32_t MixGrade() const;
    std::uint32_t MixScore() const;
    int MixLevel() const;
    int MixHighestSlot() const;
    std::uint32_t MixDate() const;

    int chart = 0;
};

ChartFacts GetChartFacts(const ChartSelection& chart);

}  // namespace MusicSelect
