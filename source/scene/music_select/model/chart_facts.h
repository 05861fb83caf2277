#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "gamedata/music/chart_record.h"
#include "scene/music_select/model/chart_selection.h"

struct AutomaMusicData;
struct AutomaRecordData;

namespace MusicSelect {

/// What the sorts and groups read of one chart, looked up once. Anything missing reads as zero or absent.
struct ChartFacts {
    const MusicInfoEntry* music = nullptr;
    const ChartRecord* record = nullptr;  ///< Only for table musics and chart slots.
    gamedata::RecordKind kind = gamedata::RecordKind::BestOfTwo;
    /// For a generated track: its track and its results, either may be null.
    std::shared_ptr<const AutomaMusicData> track;
    std::shared_ptr<const AutomaRecordData> trackRecord;
    bool isMix = false;
    int chart = 0;
    std::string_view titleReading;  ///< Code page 932; empty without an entry.
    std::string_view artistReading;

    std::uint32_t BestClear() const { return m_bestClear; }
    std::uint32_t BestGrade() const { return m_bestGrade; }
    std::uint32_t BestScore() const { return m_bestScore; }
    std::uint32_t BestExScore() const { return m_bestExScore; }
    /// The stored level, or kNoLevel.
    int Level() const { return m_level; }
    int DifficultyType() const { return m_difficultyType; }
    std::uint32_t ReleaseDate() const { return m_releaseDate; }
    /// Of all plays, in hundredths of a percent.
    std::uint32_t ClearRate() const { return m_clearRate; }
    /// Per mille of the chart's highest EX score, 0 to 1000.
    int ExScoreRate() const { return m_exScoreRate; }
    /// How many EX points the best lacks, 0 to the maximum.
    int ExScoreShortfall() const { return m_exScoreShortfall; }

    std::uint32_t MixClear() const { return m_mixClear; }
    std::uint32_t MixGrade() const { return m_mixGrade; }
    std::uint32_t MixScore() const { return m_mixScore; }
    int MixLevel() const { return m_mixLevel; }
    int MixHighestSlot() const { return m_mixHighestSlot; }
    std::uint32_t MixDate() const { return m_mixDate; }

private:
    friend ChartFacts GetChartFacts(const ChartSelection& chart);

    std::uint32_t m_bestClear = 0;
    std::uint32_t m_bestGrade = 0;
    std::uint32_t m_bestScore = 0;
    std::uint32_t m_bestExScore = 0;
    int m_level = gamedata::kNoLevel;
    int m_difficultyType = 0;
    std::uint32_t m_releaseDate = 0;
    std::uint32_t m_clearRate = 0;
    int m_exScoreRate = 0;
    int m_exScoreShortfall = 0;
    std::uint32_t m_mixClear = 0;
    std::uint32_t m_mixGrade = 0;
    std::uint32_t m_mixScore = 0;
    int m_mixLevel = 0;
    int m_mixHighestSlot = 0;
    std::uint32_t m_mixDate = 0;
};

ChartFacts GetChartFacts(const ChartSelection& chart);

}  // namespace MusicSelect
