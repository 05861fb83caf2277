#include "gamedata/music/cabinet_hiscore_rank.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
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
/// By holder.
using HolderCounts = std::map<std::string, RecordCounts, std::less<>>;

int GetCategory(int chart) {
    return std::max(kCategoryCount - 1 - chart, 0);
}

/// kCategoryCount for a holder who qualifies in none.
int GetBestCategory(const RecordCounts& counts) {
    return static_cast<int>(std::ranges::find_if(counts, [](int count) { return count >= kRecordsToQualify; }) -
                            counts.begin());
}

HolderCounts CountHolders(std::span<const gamedata::CabinetHiscore> hiscores) {
    HolderCounts holders;
    for (const auto& [holder, chart] : hiscores) {
        if (!holder.empty() && holder != kGuestName)
            ++holders[std::string(holder)].at(GetCategory(chart));
    }
    return holders;
}

int RankAmong(std::string_view name, const HolderCounts& holders) {
    const auto found = holders.find(name);
    if (found == holders.end())
        return 0;
    const RecordCounts& own = found->second;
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

/// The cabinet's holders as the music list and the table were when they were last counted: a play asks for ranks
/// several times, and with the full music data each count reads some 15,000 records. The main thread's alone, as the
/// ranks are.
struct CountedHolders {
    std::uint64_t musicsVersion = 0;
    std::uint64_t tableVersion = 0;
    HolderCounts holders;
};

const HolderCounts& CountCabinetHolders() {
    static CountedHolders counted;
    const auto& musics = gamedata::GameData<CMusicInfoGameData>();
    const auto& table = gamedata::GameData<CMusicHiscoreGameData>();
    if (counted.musicsVersion == musics.Version() && counted.tableVersion == table.Version())
        return counted.holders;
    std::vector<gamedata::CabinetHiscore> hiscores;
    for (int position = 0; position < musics.GetMusicCount(); ++position) {
        const MusicInfoEntry* music = musics.GetMusicByIndex(position);
        for (int chart = 0; chart < std::ssize(music->level); ++chart) {
            const HiscoreEntry* entry = table.GetEntry(music->id, chart);
            if (entry && gamedata::IsChartLevel(music->level[chart]))
                hiscores.push_back({entry->local.name, chart});
        }
    }
    counted = {musics.Version(), table.Version(), CountHolders(hiscores)};
    return counted.holders;
}

}  // namespace

int GetCabinetHiscoreRank(std::string_view name) {
    return RankAmong(name, CountCabinetHolders());
}

int GetCabinetHiscoreRank(std::string_view name, std::span<const gamedata::CabinetHiscore> hiscores) {
    return RankAmong(name, CountHolders(hiscores));
}

const char* GetCabinetHiscoreRankMark(int rank) {
    static const char* const kMarks[] = {
        "[c:FF7F27]★[/c]"_sjis, "[c:FF7F27]★★[/c]"_sjis, "[c:FF7F27]★★★[/c]"_sjis,
        "[c:FFFF55]*[/c]",      "[c:FFFF55]**[/c]",      "[c:FFFF55]***[/c]",
        "[c:7F00FF]*[/c]",      "[c:7F00FF]**[/c]",      "[c:7F00FF]***[/c]",
    };
    return rank >= 1 && rank <= std::ssize(kMarks) ? kMarks[rank - 1] : "";
}
