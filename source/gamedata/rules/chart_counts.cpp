/*
 * Counts the charts and tagged musics for which the player's records reach given marks.
 * AvailableCharts goes through the catalogue once and keeps a list of the available charts that
 * have a record, an index of it by music id, and a table of counts by level, clear and grade.
 * Count answers a filter from whichever of these suits it, and the paths must agree on the result.
 * The list points into catalogue and record data, so an object must not outlive a change to
 * either. HasChartMeeting and GetPlayCount read the records directly.
 */
#include "gamedata/rules/chart_counts.h"

#include <algorithm>
#include <ranges>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"

namespace {

constexpr int kLevelCount = gamedata::kMaxChartLevel + 1;
// Clears and grades are shifted by their Invalid value, so that Invalid gets index 0 in the mark
// table. Perfect and S must remain the highest values, as Add refuses what lies beyond them.
constexpr int kLowestClear = static_cast<int>(gamedata::ClearType::Invalid);
constexpr int kClearCount = static_cast<int>(gamedata::ClearType::Perfect) - kLowestClear + 1;
constexpr int kLowestGrade = static_cast<int>(gamedata::ScoreGrade::Invalid);
constexpr int kGradeCount = static_cast<int>(gamedata::ScoreGrade::S) - kLowestGrade + 1;

/// Null unless the chart is available and has a record.
const ChartRecord* FindAvailableRecord(const MusicInfoEntry* music, int chart) {
    return IsChartEntryAvailable(music, chart)
               ? gamedata::GameData<CMusicRecordGameData>().GetChartRecord(music->id, chart)
               : nullptr;
}

bool AcceptsMusic(const gamedata::ChartFilter& filter, const MusicInfoEntry& music) {
    // With ids given, just those musics pass, special tracks among them; without ids, special
    // tracks are left out.
    const bool listed = filter.musicIds.empty() ? !gamedata::IsSpecialTrackMusic(music.id)
                                                : std::ranges::count(filter.musicIds, music.id) > 0;
    return listed && (filter.genreMask == 0 || gamedata::MatchesGenre(music.genre, filter.genreMask));
}

bool AcceptsChart(const gamedata::ChartFilter& filter, const MusicInfoEntry& music, int chart) {
    const int level = music.level[chart];
    // The fourth-tier chart has a version of its own, so it can pass a minimum version that the
    // music's other charts fail.
    const int version = chart == gamedata::kChartFourthTier ? music.orv_ver : music.version;
    return filter.charts.Contains(chart) &&
           (filter.minVersion == gamedata::kNoEdition || version >= filter.minVersion) &&
           (filter.minLevel == gamedata::kNoLevel || level >= filter.minLevel) &&
           (filter.maxLevel == gamedata::kNoLevel || level <= filter.maxLevel);
}

bool HasMarks(const ChartRecord& record, gamedata::RecordKind kind, gamedata::ClearType minClear,
              gamedata::ScoreGrade minGrade) {
    return GetRecordBestClear(record, kind) >= minClear && GetRecordBestValue(record, kind) >= minGrade;
}

}  // namespace

namespace gamedata {

// Returns false, with nothing counted, for a level or mark outside the table; the constructor then
// gives up the table.
bool AvailableCharts::MarkTable::Add(int level, ClearType clear, ScoreGrade grade) {
    const int clearIndex = static_cast<int>(clear) - kLowestClear;
    const int gradeIndex = static_cast<int>(grade) - kLowestGrade;
    if (level < 0 || level >= kLevelCount || clearIndex < 0 || clearIndex >= kClearCount || gradeIndex < 0 ||
        gradeIndex >= kGradeCount)
        return false;
    // The first accepted chart allocates the table with zeros, and later calls ask for the same
    // size and change nothing. A table that accepted no chart therefore stays empty.
    m_counts.resize(std::size_t{kLevelCount} * kClearCount * kGradeCount);
    // Grade is the innermost index and level the outermost, so the grades of one level and clear
    // lie side by side. Count relies on this layout.
    ++m_counts[(static_cast<std::size_t>(level) * kClearCount + clearIndex) * kGradeCount + gradeIndex];
    return true;
}

// Adds up the cells at or above both marks within the level range. The table must not be empty,
// since the rows are read without a check; AvailableCharts::Count sees to that.
int AvailableCharts::MarkTable::Count(const ChartFilter& filter) const {
    // kNoLevel opens its end of the range, and other bounds are trimmed to the table. A minimum
    // above the highest level leaves the loop nothing to do, so the count is 0.
    const int firstLevel = filter.minLevel == kNoLevel ? 0 : std::max(filter.minLevel, 0);
    const int lastLevel = filter.maxLevel == kNoLevel ? kLevelCount - 1 : std::min(filter.maxLevel, kLevelCount - 1);
    const int firstClear = std::max(static_cast<int>(filter.minClear) - kLowestClear, 0);
    const int firstGrade = std::max(static_cast<int>(filter.minGrade) - kLowestGrade, 0);
    int count = 0;
    for (int level = firstLevel; level <= lastLevel; ++level) {
        for (int clear = firstClear; clear < kClearCount; ++clear) {
            const auto row =
                m_counts.begin() + (static_cast<std::ptrdiff_t>(level) * kClearCount + clear) * kGradeCount;
            for (int grade = firstGrade; grade < kGradeCount; ++grade)
                count += row[grade];
        }
    }
    return count;
}

// The charts of one music are appended together, so a start and an end position are enough to find
// them again.
AvailableCharts::AvailableCharts() {
    const auto musics = GameData<CMusicInfoGameData>().GetMusics();
    m_charts.reserve(std::size(musics) * kChartCount);
    for (const MusicInfoEntry* music : musics) {
        const std::size_t first = m_charts.size();
        for (int chart = 0; chart < kChartCount; ++chart) {
            if (const ChartRecord* record = FindAvailableRecord(music, chart)) {
                m_charts.push_back(
                    {music, record, chart, music->level[chart], GetRecordBestClear(*record, RecordKind::BestOfTwo),
                     GetRecordBestValue(*record, RecordKind::BestOfTwo), !IsSpecialTrackMusic(music->id)});
            }
        }
        // A music without an available, recorded chart gets no index entry and counts for no tag.
        if (m_charts.size() == first)
            continue;
        m_musics.push_back({music->id, first, m_charts.size()});
        // Dropping the first charts leaves those of this music; a single one at Complete or better
        // makes the music count as cleared.
        if (std::ranges::any_of(m_charts | std::views::drop(first),
                                [](const Chart& chart) { return chart.bestClear >= ClearType::Complete; })) {
            const std::vector<std::uint32_t>& tags = music->tags;
            for (auto tag = tags.begin(); tag != tags.end(); ++tag) {
                // A tag that already occurred earlier in the list is skipped, so a music counts
                // once per tag: 5, 8, 5 raises 5 and 8 by one each.
                if (std::find(tags.begin(), tag, *tag) == tag)
                    ++m_clearedTaggedMusics[*tag];
            }
        }
    }
    // CountOfMusics searches by bisection and needs this order. The entries hold positions in
    // m_charts, so that list must not be reordered.
    std::ranges::stable_sort(m_musics, {}, &MusicCharts::musicId);
    // The table takes just the charts that count when no ids are given, which matches
    // AcceptsMusic. The pass stops at the first chart that does not fit, and the half-filled table
    // is then cleared, because its counts would be too low.
    const bool tabled = std::ranges::all_of(m_charts, [&](const Chart& chart) {
        return !chart.listedByDefault || m_marks.Add(chart.level, chart.bestClear, chart.bestGrade);
    });
    if (!tabled)
        m_marks.Clear();
}

bool AvailableCharts::Accepts(const ChartFilter& filter, const Chart& chart) {
    return AcceptsChart(filter, *chart.music, chart.slot) && AcceptsMusic(filter, *chart.music) &&
           HasMarks(*chart.record, filter.kind, filter.minClear, filter.minGrade);
}

// The table knows BestOfTwo marks and levels, but no slots, versions, genres or ids. A new filter
// field has to be tested here too, or Count would ignore it.
bool AvailableCharts::TestsMarksAndLevelOnly(const ChartFilter& filter) {
    return filter.charts.first == kNoChart && filter.charts.last == kNoChart && filter.minVersion == kNoEdition &&
           filter.genreMask == 0 && filter.musicIds.empty() && filter.kind == RecordKind::BestOfTwo;
}

int AvailableCharts::CountOfMusics(const ChartFilter& filter) const {
    // Sorting a copy and removing repeats makes a music that is named twice count once, as it
    // would in a full scan.
    std::vector<int> ids = filter.musicIds;
    std::ranges::sort(ids);
    const auto repeated = std::ranges::unique(ids);
    ids.erase(repeated.begin(), repeated.end());
    int count = 0;
    for (const int id : ids) {
        // An id that the index does not hold gives an empty range and adds nothing; several
        // entries with the same id are all visited.
        for (const MusicCharts& music : std::ranges::equal_range(m_musics, id, {}, &MusicCharts::musicId)) {
            for (std::size_t n = music.first; n < music.end; ++n)
                count += Accepts(filter, m_charts[n]);
        }
    }
    return count;
}

int AvailableCharts::Count(const ChartFilter& filter) const {
    // Ids are handled first, as they narrow the work to the named musics. Of the other filters,
    // those that the table cannot answer scan the whole list.
    if (!filter.musicIds.empty())
        return CountOfMusics(filter);
    if (!TestsMarksAndLevelOnly(filter))
        return static_cast<int>(
            std::ranges::count_if(m_charts, [&](const Chart& chart) { return Accepts(filter, chart); }));
    if (!m_marks.IsEmpty())
        return m_marks.Count(filter);
    // Reached when the table was cleared or no chart went into it. The test must count exactly
    // what the table would have, hence the check of listedByDefault.
    return static_cast<int>(std::ranges::count_if(m_charts, [&](const Chart& chart) {
        return chart.listedByDefault && chart.bestClear >= filter.minClear && chart.bestGrade >= filter.minGrade &&
               (filter.minLevel == kNoLevel || chart.level >= filter.minLevel) &&
               (filter.maxLevel == kNoLevel || chart.level <= filter.maxLevel);
    }));
}

int AvailableCharts::CountClearedTaggedMusics(std::uint32_t tag) const {
    const auto found = m_clearedTaggedMusics.find(tag);
    return found == m_clearedTaggedMusics.end() ? 0 : found->second;
}

}  // namespace gamedata

// Builds the whole index for a single answer; a caller with several filters does better to keep
// one AvailableCharts and ask it repeatedly.
int CountCharts(const gamedata::ChartFilter& filter) {
    return gamedata::AvailableCharts().Count(filter);
}

// The level is both ends of the range, so kNoLevel counts the charts of all levels.
int CountChartsWithClearMark(gamedata::ClearType minClear, int level) {
    return CountCharts({.minClear = minClear, .minLevel = level, .maxLevel = level});
}

int CountChartsWithGrade(gamedata::ScoreGrade minGrade) {
    return CountCharts({.minGrade = minGrade});
}

int CountClearedTaggedMusics(std::uint32_t tag) {
    return gamedata::AvailableCharts().CountClearedTaggedMusics(tag);
}

// Judges by the Set1 marks, not by the better of two. A chart passes by its marks or by its plays
// alone.
bool HasChartMeeting(gamedata::ChartRange charts, gamedata::ClearType minClear, gamedata::ScoreGrade minGrade,
                     int musicId, int minPlayCount) {
    const MusicInfoEntry* music = FindMusic(musicId);
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        const ChartRecord* record = charts.Contains(chart) ? FindAvailableRecord(music, chart) : nullptr;
        // A minimum of 0 plays switches the second way off; without that test, each recorded chart
        // in the range would pass. The play count is widened to 64 bits so that the comparison is
        // signed and keeps its true value.
        if (record && (HasMarks(*record, gamedata::RecordKind::Set1, minClear, minGrade) ||
                       (minPlayCount != 0 && std::int64_t{record->playCount1} >= minPlayCount)))
            return true;
    }
    return false;
}

// Adds up the plays of one slot, or of all slots for kNoChart. A chart that is not available adds
// nothing, even if it has plays on record.
int GetPlayCount(int musicId, int chart) {
    const MusicInfoEntry* music = FindMusic(musicId);
    std::uint32_t plays = 0;
    for (int slot = 0; slot < gamedata::kChartCount; ++slot) {
        if (const ChartRecord* record = FindAvailableRecord(music, slot);
            record && (chart == gamedata::kNoChart || chart == slot))
            plays += record->playCount1;
    }
    return static_cast<int>(plays);
}
