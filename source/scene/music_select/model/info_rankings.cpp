/*
 * Gathers the rows of the ranking table from three sources: the hiscore entry of the chart, the
 * player's skill level and the rival data. A music without a hiscore entry, or a special track,
 * whose entry is not even looked up, leaves the area, store and average parts empty. The rivals
 * are decided separately, so they can appear without a hiscore. The EX switch picks both the score
 * shown and the order of the rivals.
 */
#include "scene/music_select/model/info_rankings.h"

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"

namespace MusicSelect {
namespace {

constexpr int kAverageLevels = HiscoreEntry::kLevelGroupCount;
constexpr int kLowestStyledLevel = 1;
constexpr int kHighestStyledLevel = 12;

// The member pointers name a field without touching an entry, so the caller can pass them even
// when there is no hiscore; the null test here comes before either is applied.
InfoRankings::Row TopRow(const HiscoreEntry* hiscore, bool ex, HiscoreTop HiscoreEntry::*top,
                         HiscoreTop HiscoreEntry::*exTop) {
    if (!hiscore)
        return {};
    const HiscoreTop& shown = hiscore->*(ex ? exTop : top);
    return {.name = shown.name,
            .score = static_cast<int>(shown.score),
            .exScore = static_cast<int>((hiscore->*exTop).score)};
}

// Levels outside 1 to 12, or beyond the end of the style table, take the name of style 0. An empty
// table gives an empty name, since even index 0 would be out of range.
std::string AverageName(int skill) {
    const auto& levels = GetSkillLevelPanelStyles().levels;
    const std::size_t style =
        skill >= kLowestStyledLevel && skill <= kHighestStyledLevel && static_cast<std::size_t>(skill) < levels.size()
            ? static_cast<std::size_t>(skill)
            : 0;
    return levels.empty() ? std::string() : levels[style].name;
}

}  // namespace

InfoRankings DecideInfoRankings(const ChartSelection& chart, bool ex) {
    const int musicId = chart.musicId;
    const HiscoreEntry* hiscore = gamedata::IsSpecialTrackMusic(musicId)
                                      ? nullptr
                                      : gamedata::GameData<CMusicHiscoreGameData>().GetEntry(musicId, chart.chart);
    const int skill = GetPlayerSkillLevel(gamedata::GetPlayerInfo());
    InfoRankings rankings;
    rankings.ex = ex;
    // The averages are kept for the thirteen skill levels only; any other level has no row.
    rankings.averageShown = hiscore && IsEventEnabled(EventSwitchId::SKILLLEVEL_AVERAGE_SCORE_DISP_ENABLE) &&
                            skill >= 0 && skill < kAverageLevels;
    rankings.area = TopRow(hiscore, ex, &HiscoreEntry::area, &HiscoreEntry::areaEx);
    rankings.store = TopRow(hiscore, ex, &HiscoreEntry::local, &HiscoreEntry::localEx);
    rankings.areaTopIsOwn = hiscore && IsOwnTopScore(*hiscore, gamedata::HiscoreScope::Area);
    rankings.storeTopIsOwn = hiscore && IsOwnTopScore(*hiscore, gamedata::HiscoreScope::Local);
    if (hiscore)
        rankings.averageName = AverageName(skill);
    // The flag already implies a hiscore entry and a skill within the arrays, so neither is tested
    // again before the pointer and the index are used.
    if (rankings.averageShown) {
        const auto level = static_cast<std::size_t>(skill);
        rankings.averageExScore = static_cast<int>(hiscore->averageExScoreByLevel[level]);
        rankings.averageScore = ex ? rankings.averageExScore : static_cast<int>(hiscore->averageScoreByLevel[level]);
    }

    const CRivalGameData& rivals = gamedata::GameData<CRivalGameData>();
    const int rivalCount = rivals.GetRivalCount();
    const bool hasRivals = gamedata::IsTableMusicId(musicId) && gamedata::IsChartSlot(chart.chart) &&
                           !gamedata::IsSpecialTrackMusic(musicId);
    RivalChartRanking ranking = hasRivals ? rivals.GetComparison(musicId, chart.chart) : RivalChartRanking{};
    if (hasRivals) {
        if (ex)
            RankRivalsBySecondScore(ranking, rivalCount);
        else
            RankRivalsByScore(ranking, rivalCount);
    }
    // The player's line shows with the first rival.
    constexpr int kRivalsForRow[] = {1, 1, 2, 3};
    // Each row needs its own entry in kRivalsForRow. With two rivals the rows 0, 1 and 2 are shown
    // and row 3 stays hidden, although its values are still copied.
    for (std::size_t row = 0; row < ranking.size(); ++row) {
        const RivalCompareEntry& entry = ranking[row];
        rankings.rivals[row] = {.name = entry.name,
                                .score = static_cast<int>(ex ? entry.result.exScore : entry.result.score),
                                .exScore = static_cast<int>(entry.result.exScore),
                                .clear = static_cast<int>(entry.result.clear),
                                .own = entry.own,
                                .shown = hasRivals && rivalCount >= kRivalsForRow[row]};
    }
    return rankings;
}

}  // namespace MusicSelect
