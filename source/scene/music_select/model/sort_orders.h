#pragma once

#include <cstdint>
#include <vector>

#include "scene/music_select/model/chart_selection.h"

// The orders of the music panels inside a folder. Each is a strict weak order: missing records and entries read as
// zero or empty.

namespace MusicSelect {

enum class SortType : std::uint32_t {
    FolderOwn = 0,
    Title = 1,
    Artist = 2,
    Level = 3,
    ReleaseDate = 4,
    ClearMark = 5,
    ScoreGrade = 6,
    ExScoreRate = 7,
};
inline constexpr std::uint32_t kSortCount = 8;

using SortComparator = bool (*)(const ChartSelection& a, const ChartSelection& b);

// The orders of sorts 1 to 7.
extern const SortComparator CompareByTitle;
extern const SortComparator CompareByArtist;
extern const SortComparator CompareByLevel;
extern const SortComparator CompareByReleaseDate;
extern const SortComparator CompareByClearMark;
extern const SortComparator CompareByScoreGrade;
extern const SortComparator CompareByExScoreRate;

/// Sort 0 orders as 1; null above 7.
SortComparator GetSortComparator(std::uint32_t sort);
/// Sorts with the order of the sort type (0 and anything above 7 as the title order), reading each chart's records
/// once.
void SortCharts(std::vector<ChartSelection>& charts, std::uint32_t sort);
/// Whether the order depends on the chart rather than the music; true outside 0 to 7.
bool IsDifficultySort(std::uint32_t sort);

}  // namespace MusicSelect
