#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "gamedata/music/chart_record.h"

namespace gamedata {

// Counts over the player's records of the available charts. The generated and the paradise music count only where
// they are named or tagged. Main thread only, but for the making of an AvailableCharts, which a scene's load thread
// may do while nothing writes the records.

/// A range of chart slots; kNoChart leaves a side open.
struct ChartRange {
    int first = kNoChart;
    int last = kNoChart;

    constexpr bool Contains(int chart) const {
        return (first == kNoChart || chart >= first) && (last == kNoChart || chart <= last);
    }
};

/// Which charts CountCharts counts. A field that is left alone tests nothing.
struct ChartFilter {
    ChartRange charts{};
    ClearType minClear = ClearType::Invalid;
    ScoreGrade minGrade = ScoreGrade::Invalid;
    int minLevel = kNoLevel;
    int maxLevel = kNoLevel;
    int minVersion = kNoEdition;
    std::uint32_t genreMask = 0;
    std::vector<int> musicIds{};
    RecordKind kind = RecordKind::BestOfTwo;
};

/// The charts that are available now, looked up once for whoever has many counts to make. Their best marks are read
/// when it is made, so it is made again after a record changes.
class AvailableCharts {
public:
    AvailableCharts();

    int Count(const ChartFilter& filter) const;
    int CountClearedTaggedMusics(std::uint32_t tag) const;

private:
    struct Chart {
        const MusicInfoEntry* music;
        const ChartRecord* record;
        int slot;
        // What a filter that names no chart, music, genre or edition tests, looked up once.
        int level;
        ClearType bestClear;
        ScoreGrade bestGrade;
        bool listedByDefault;
    };
    /// The charts of the musics with one id, in m_charts.
    struct MusicCharts {
        int musicId;
        std::size_t first;
        std::size_t end;
    };

    /// The charts listed by default of each level, clear and grade, which answer the counts that test only those.
    class MarkTable {
    public:
        /// False where a chart lies outside the ranges; the caller then empties the table.
        bool Add(int level, ClearType clear, ScoreGrade grade);
        int Count(const ChartFilter& filter) const;
        bool IsEmpty() const { return m_counts.empty(); }
        void Clear() { m_counts.clear(); }

    private:
        std::vector<int> m_counts;  ///< By level, then clear, then grade.
    };

    static bool Accepts(const ChartFilter& filter, const Chart& chart);
    /// Whether the filter tests no more than the marks of the best of two and the level.
    static bool TestsMarksAndLevelOnly(const ChartFilter& filter);
    int CountOfMusics(const ChartFilter& filter) const;

    std::vector<Chart> m_charts;                         ///< Those of a music follow each other.
    std::vector<MusicCharts> m_musics;                   ///< By id.
    std::map<std::uint32_t, int> m_clearedTaggedMusics;  ///< By tag.
    MarkTable m_marks;                                   ///< Empty where the charts are counted one by one.
};

}  // namespace gamedata

int CountCharts(const gamedata::ChartFilter& filter);
/// Of one stored level, or of any for kNoLevel.
int CountChartsWithClearMark(gamedata::ClearType minClear, int level = gamedata::kNoLevel);
int CountChartsWithGrade(gamedata::ScoreGrade minGrade);
/// The musics that carry a tag and have a cleared chart.
int CountClearedTaggedMusics(std::uint32_t tag);

/// Whether a chart of the music has both marks, or else `minPlayCount` plays unless that is 0.
bool HasChartMeeting(gamedata::ChartRange charts, gamedata::ClearType minClear, gamedata::ScoreGrade minGrade,
                     int musicId, int minPlayCount = 0);
/// Of one chart, or of all for kNoChart.
int GetPlayCount(int musicId, int chart);
