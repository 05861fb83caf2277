#include "gamedata/music/cabinet_hiscore_rank.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "platform/text/sjis.h"

namespace {

constexpr std::string_view kGuestName = "NOCARD";
constexpr int kCategoryCount = 3;
constexpr int kRecordsToQualify = 3;
constexpr int kRanksPerCategory = 3;
constexpr std::size_t kLeadingHolders = 5;

/// Records held, hardest category first.
using RecordCounts = std::array<int, kCategoryCount>;

int GetCategory(int chart) {
    return std::max(kCategoryCount - 1 - chart, 0);
}

/// kCategoryCount for a holder who qualifies in none.
int GetBestCategory(const RecordCounts& counts) {
    return static_cast<int>(std::ranges::find_if(counts, [](int count) { return count >= kRecordsToQualify; }) -
                            counts.begin());
}

}  // namespace

int GetCabinetHiscoreRank(std::string_view name) {
    const auto& table = gamedata::GameData<CMusicHiscoreGameData>();
    std::vector<gamedata::CabinetHiscore> hiscores;
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        for (int chart = 0; chart < std::ssize(music->level); ++chart) {
            const HiscoreEntry* entry = table.GetEntry(music->id, chart);
            if (entry && gamedata::IsChartLevel(music->level[chart]))
                hiscores.push_back({entry->local.name, chart});
        }
    }
    return GetCabinetHiscoreRank(name, hiscores);
}

int GetCabinetHiscoreRank(std::string_view name, std::span<const gamedata::CabinetHiscore> hiscores) {
    std::map<std::string_view, RecordCounts> holders;
    for (const auto& [holder, chart] : hiscores) {
        if (!holder.empty() && holder != kGuestName)
            ++holders[holder].at(GetCategory(chart));
    }
    const RecordCounts own = holders[name];
    const int category = GetBestCategory(own);
    if (category == kCategoryCount)
        return 0;

    std::vector<int> group;
    for (const auto& [holder, counts] : holders) {
        if (GetBestCategory(counts) == category)
            group.push_back(counts[category]);
    }
    std::ranges::sort(group, std::greater());
    group.resize(kLeadingHolders);
    const int marks = own[category] == group.front() ? 3 : own[category] >= group.back() ? 2 : 1;
    return category * kRanksPerCategory + marks;
}

const char* GetCabinetHiscoreRankMark(int rank) {
    static const char* const kMarks[] = {
        "[c:FF7F27]★[/c]"_sjis, "[c:FF7F27]★★[/c]"_sjis, "[c:FF7F27]★★★[/c]"_sjis,
        "[c:FFFF55]*[/c]",      "[c:FFFF55]**[/c]",      "[c:FFFF55]***[/c]",
        "[c:7F00FF]*[/c]",      "[c:7F00FF]**[/c]",      "[c:7F00FF]***[/c]",
    };
    return rank >= 1 && rank <= std::ssize(kMarks) ? kMarks[rank - 1] : "";
}
