#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "scene/music_select/model/chart_selection.h"

// Which charts a folder holds.

namespace MusicSelect {

/// What the collection needs of the music list.
struct FolderChartContext {
    std::span<const std::uint32_t> mixSlotMusics;  ///< The mix-slot folder lists these.
    std::span<const MixKey> ownMixKeys;            ///< The list's own generated tracks, for the folder that lists them.
    std::uint32_t defaultSort = 1;                 ///< Stands in for sort 0.
};

/// The folder's charts at the difficulty, in the sort's order or, without a sort, in collection order. Folder ids
/// outside 0 to 205 list as 0, sorts above 7 as 0, difficulties that are no slot as NOVICE.
std::vector<ChartSelection> CollectFolderCharts(const FolderChartContext& context, std::uint32_t folderId,
                                                std::optional<std::uint32_t> sort, std::uint32_t difficulty);

}  // namespace MusicSelect
