/*
 * Works out, for each folder and each of five difficulties, the musics and the lowest clear marks
 * and grades over their charts. ComputeShownFolderStatistics walks the folder tree and hands each
 * new folder id to ComputeFolderStatistics, which runs Compute per difficulty or lets several
 * difficulties point to the first result.
 */
#include "scene/music_select/model/folder_statistics.h"

#include <algorithm>

#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"
#include "scene/music_select/model/folder_tree.h"

namespace MusicSelect {

namespace {

// The floor of 0 keeps a negative value from turning into a huge unsigned number: -1 alone gives
// 0.
std::uint32_t Best(std::initializer_list<std::int32_t> values) {
    return static_cast<std::uint32_t>(std::max(0, std::max(values)));
}

// Each chart counts with its best mark, and the folder keeps the smallest of these: bests of 4 and
// 2 leave 2.
void LowerBy(FolderStatisticsResult& result, const ChartRecord& record) {
    const auto clear1 = static_cast<std::int32_t>(record.clear1);
    const auto clear2 = static_cast<std::int32_t>(record.clear2);
    const auto clear3 = static_cast<std::int32_t>(record.clear3);
    const auto grade1 = static_cast<std::int32_t>(record.grade1);
    const auto grade2 = static_cast<std::int32_t>(record.grade2);
    const auto grade3 = static_cast<std::int32_t>(record.grade3);
    result.lowestClearA = std::min(result.lowestClearA, Best({clear1, clear2}));
    result.lowestGradeA = std::min(result.lowestGradeA, Best({grade1, grade2}));
    result.lowestClearB = std::min(result.lowestClearB, Best({clear3, clear1, clear2}));
    result.lowestGradeB = std::min(result.lowestGradeB, Best({grade3, grade1, grade2}));
}

bool IsAllZero(const FolderStatisticsResult& result) {
    return result.lowestClearA == 0 && result.lowestGradeA == 0 && result.lowestClearB == 0 && result.lowestGradeB == 0;
}

std::shared_ptr<const FolderStatisticsResult> Compute(const FolderChartContext& context, std::uint32_t folderId,
                                                      std::uint32_t difficulty, bool course) {
    auto result = std::make_shared<FolderStatisticsResult>();
    result->difficulty = difficulty;
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    for (const ChartSelection& chart : CollectFolderCharts(context, folderId, std::nullopt, difficulty)) {
        result->musics.insert(static_cast<std::uint32_t>(chart.musicId));
        // The music is already counted above, so only the record lookup is skipped; once all four
        // lows are 0 no record can bring them lower.
        if (course || IsAllZero(*result))
            continue;
        if (const ChartRecord* record = records.GetChartRecord(chart.musicId, chart.chart))
            LowerBy(*result, *record);
    }
    // Without this an empty folder would keep the starting values 5 and 10.
    if (result->musics.empty() || course)
        result->lowestClearA = result->lowestGradeA = result->lowestClearB = result->lowestGradeB = 0;
    return result;
}

}  // namespace

const FolderStatisticsResult& FolderStatistics::At(std::uint32_t difficulty) const {
    return *byDifficulty[difficulty < byDifficulty.size() ? difficulty : 0];
}

FolderStatisticsTable ComputeShownFolderStatistics() {
    const FolderChartContext context;
    FolderStatisticsTable table;
    ForEachShownFolder(GetFolderTree(), nullptr, [&](const FolderDescriptor& folder, const FolderDescriptor*) {
        // Several folders of the tree carry the same id, 0 and 5 among them, so the work is done
        // once per id.
        if (!table.contains(folder.folderId))
            table[folder.folderId] = ComputeFolderStatistics(context, folder.folderId);
    });
    return table;
}

std::shared_ptr<const FolderStatistics> ComputeFolderStatistics(const FolderChartContext& context,
                                                                std::uint32_t folderId) {
    auto statistics = std::make_shared<FolderStatistics>();
    const bool course = IsCourseFolder(static_cast<int>(folderId));
    const bool shared = course || IsChartFolder(static_cast<int>(folderId));
    for (std::uint32_t difficulty = 0; difficulty < statistics->byDifficulty.size(); ++difficulty) {
        // Difficulty 0 comes first in the loop, so its result exists when 1 to 4 point to it; that
        // shared result keeps difficulty 0.
        statistics->byDifficulty[difficulty] =
            difficulty > 0 && shared ? statistics->byDifficulty[0] : Compute(context, folderId, difficulty, course);
    }
    return statistics;
}

}  // namespace MusicSelect
