#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "scene/music_select/model/folder_charts.h"

namespace MusicSelect {

/// What a folder panel shows of one folder at one difficulty: how many musics, and the lowest clear mark and grade
/// over them.
struct FolderStatisticsResult {
    std::uint32_t difficulty = 0;
    std::unordered_set<std::uint32_t> musics;
    std::uint32_t lowestClearA = 5;  ///< Over the game's own and the linked records.
    std::uint32_t lowestGradeA = 10;
    std::uint32_t lowestClearB = 5;  ///< Also over the cross-play records.
    std::uint32_t lowestGradeB = 10;

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(musics.size()); }
};

/// The five difficulties of a folder; chart and course folders share one result among them.
struct FolderStatistics {
    std::array<std::shared_ptr<const FolderStatisticsResult>, 5> byDifficulty;

    /// Never null for 0 to 4; a difficulty outside is read as 0.
    const FolderStatisticsResult& At(std::uint32_t difficulty) const;
};

std::shared_ptr<const FolderStatistics> ComputeFolderStatistics(const FolderChartContext& context,
                                                                std::uint32_t folderId);

/// The statistics of folders by folder id.
using FolderStatisticsTable = std::unordered_map<std::uint32_t, std::shared_ptr<const FolderStatistics>>;

/// Those of every folder that the tree shows, for a list that has no mix slots or tracks of its own yet: what a new
/// list collects as it is created. Any thread, while nothing changes the records.
FolderStatisticsTable ComputeShownFolderStatistics();

}  // namespace MusicSelect
