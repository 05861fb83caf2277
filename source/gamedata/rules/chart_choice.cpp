/*
 * Chooses charts: by stepping between a music's difficulties, by searching for an open one, or by
 * a random draw. Slot numbers and positions in kChartDisplayOrder must be kept apart; PositionOf
 * turns a slot into a position and the array turns it back. PickRandomChart takes its upper level
 * from GetLevelCap, tries DrawChart on the wanted level, then on the whole allowed range, and
 * falls back to the default music last.
 */
#include "gamedata/rules/chart_choice.h"

#include <algorithm>
#include <array>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/switches/event_params.h"
#include "platform/math/random.h"

namespace {

using CapByStage = std::array<int, 4>;

/// By skill level.
constexpr CapByStage kLevelCaps[] = {
    {6, 7, 19, 19},   {6, 7, 19, 19},   {7, 9, 19, 19},   {9, 11, 19, 19},  {11, 12, 19, 19},
    {12, 13, 19, 19}, {13, 14, 19, 19}, {14, 15, 19, 19}, {14, 16, 19, 19}, {15, 17, 19, 19},
    {16, 18, 19, 19}, {17, 19, 19, 19}, {19, 19, 19, 19},
};
constexpr CapByStage kCardPlayerFloor = {15, 17, 19, 19};
constexpr CapByStage kGuestFloor = {11, 15, 19, 19};
constexpr int kBeginnerCap = 11;

constexpr int kLastPosition = gamedata::kChartCount - 1;
constexpr int kRandomPickRounds = 2000;

/// Where a chart stands in the display order; a number that is no slot stands first.
int PositionOf(int chart) {
    // For an unknown number the search ends at kChartCount, and the remainder turns that into 0.
    return static_cast<int>(std::ranges::find(gamedata::kChartDisplayOrder, chart) - gamedata::kChartDisplayOrder) %
           gamedata::kChartCount;
}

// Draws a music, then tries its charts in random order. Musics are drawn with replacement, so an
// empty pick means that 2000 rounds had no hit, not that no such chart exists.
gamedata::ChartPick DrawChart(int lowestLevel, int highestLevel) {
    const auto& musics = gamedata::GameData<CMusicInfoGameData>();
    platform::RandomEngine& random = GetRandomEngine();
    for (int round = 0; round < kRandomPickRounds && musics.GetMusicCount() > 0; ++round) {
        const MusicInfoEntry* music = musics.GetMusicByIndex(random.Below(musics.GetMusicCount()));
        auto charts = std::to_array(gamedata::kChartDisplayOrder);
        for (int left = gamedata::kChartCount; left > 0; --left) {
            int& chart = charts[random.Below(left)];
            const int level = music->level[chart];
            if (level >= lowestLevel && level <= highestLevel && IsChartEntryFree(music, chart))
                return {music, chart};
            // The last untried chart takes the place of the rejected one and the count shrinks, so
            // no slot is tried twice for this music.
            chart = charts[left - 1];
        }
    }
    return {};
}

}  // namespace

int StepDifficulty(int current, int steps, int musicId) {
    const int origin = PositionOf(current);
    // The steps are clamped before the addition, so a huge value cannot overflow the sum.
    const int target =
        std::clamp(origin + std::clamp(steps, -gamedata::kChartCount, gamedata::kChartCount), 0, kLastPosition);
    if (musicId == gamedata::kNoMusic)
        return gamedata::kChartDisplayOrder[target];

    // Go on past locked charts; where there is nothing more, come back towards the start.
    const MusicInfoEntry* music = FindMusic(musicId);
    const auto isUnlocked = [&](int position) {
        return IsChartEntryUnlocked(music, gamedata::kChartDisplayOrder[position]);
    };
    // Zero steps count as downwards: from a locked chart they lead to an open one below, if there
    // is one.
    const int direction = steps > 0 ? 1 : -1;
    const int end = steps > 0 ? kLastPosition : 0;
    int position = target;
    while (position != end && !isUnlocked(position))
        position += direction;
    // The first loop stops at the end of the order even if that chart is locked; this one then
    // walks back until it meets an open chart or the origin.
    while (position != origin && !isUnlocked(position))
        position -= direction;
    // Back at the origin, the caller's own number is returned, so one that is no slot stays
    // unchanged and does not become the first chart.
    return position == origin ? current : gamedata::kChartDisplayOrder[position];
}

int FindOpenDifficulty(int start, int musicId, gamedata::ChartSearch search) {
    const auto qualifies = [&](int chart) {
        if (search == gamedata::ChartSearch::Unlocked)
            return IsChartUnlocked(musicId, chart);
        return IsChartAvailable(musicId, chart) &&
               GetChartUnlockState(musicId, chart) != gamedata::UnlockState::Unlocked;
    };
    for (int position = PositionOf(start); position >= 0; --position) {
        if (qualifies(gamedata::kChartDisplayOrder[position]))
            return gamedata::kChartDisplayOrder[position];
    }
    // Everything at or below the start has failed by now, so this search from the bottom can only
    // hit a chart above it.
    const int* found = std::ranges::find_if(gamedata::kChartDisplayOrder, qualifies);
    return found == std::end(gamedata::kChartDisplayOrder) ? gamedata::kNoChart : *found;
}

int GetLevelCap(int skillLevel, int stageIndex) {
    // The shorter of the style list and the table sets the row count, so a skill level beyond
    // either one uses the last row that both have.
    const int rowCount = static_cast<int>(std::min(GetSkillLevelPanelStyles().styles.size(), std::size(kLevelCaps)));
    const int row = std::clamp(skillLevel, 0, rowCount - 1);
    const int stage = std::clamp(stageIndex, 0, static_cast<int>(kGuestFloor.size()) - 1);
    const gamedata::StageType type = GetStageType(stage);
    const bool last = type == gamedata::StageType::Final || type == gamedata::StageType::Extra;
    const CapByStage& floor = gamedata::GetPlayerInfo().hasCard ? kCardPlayerFloor : kGuestFloor;
    // The floor lifts low skill levels: row 0 gives 7 at stage index 1, which becomes 17 with a
    // card and 15 without. A final or extra stage starts from kMaxChartLevel, whatever the row.
    const int cap = std::max(last ? gamedata::kMaxChartLevel : kLevelCaps[row][stage], floor[stage]);
    // This has to follow the floor, which would otherwise lift a beginner above 11 again.
    return row == 0 && gamedata::GetCreditState().beginner ? std::min(cap, kBeginnerCap) : cap;
}

gamedata::ChartPick PickRandomChart(int level) {
    const int cap = GetLevelCap(GetPlayerSkillLevel(gamedata::GetPlayerInfo()), gamedata::GetRecordedStageCount());
    gamedata::ChartPick pick;
    // A wanted level above the cap makes an empty range, such as 18 to 15, so this draw finds
    // nothing and the wider one below takes over. Level 0 searches 0 to 1.
    if (level != gamedata::kNoLevel)
        pick = DrawChart(level, std::max(std::min(level, cap), 1));
    if (!pick.music)
        pick = DrawChart(0, cap);
    return pick.music ? pick : gamedata::ChartPick{FindMusic(GetDefaultMusicId()), gamedata::kChartNovice};
}

int GetDefaultMusicId() {
    const int musicId = GetEventParam(EventSwitchId::DEFAULT_MUSIC_ID, 0);
    // A parameter of 0 counts as not set.
    return musicId != 0 ? musicId : PlayerSettings::kDefaultMusicId;
}
