/*
 * Turns the current player's data into texts, a mask and an optional stamp id, and writes back
 * what follows from it: the last music and chart, achievements, and counters kept as player
 * params. The counters are worked out afresh from an AvailableCharts and the blaster entries and
 * then overwritten, not added to, so they cannot drift from the records. The overload without
 * arguments builds a temporary AvailableCharts; a caller that already holds one can pass it in
 * instead.
 */
#include "gamedata/rules/player_queries.h"

#include <algorithm>

#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_counts.h"
#include "gamedata/service/link_records.h"

namespace {

// Indexed in step with Param::ChartsWithClearType, so the order here decides which counter gets
// which minimum. That param's count must not exceed the four entries.
constexpr gamedata::ClearType kCountedClearTypes[] = {gamedata::ClearType::Complete,
                                                      gamedata::ClearType::ExcessiveComplete,
                                                      gamedata::ClearType::UltimateChain, gamedata::ClearType::Perfect};
constexpr gamedata::ScoreGrade kCountedGrades[] = {gamedata::ScoreGrade::A, gamedata::ScoreGrade::AA,
                                                   gamedata::ScoreGrade::AAA, gamedata::ScoreGrade::S};

// Defeat is not stored but inferred: the entry must name a music, be chargeable, and have its
// chart unlocked already.
int CountDefeatedBlasterTargets() {
    const auto defeated = [](const BlasterEntry& entry) {
        return entry.musicId != 0 && gamedata::IsBlasterEntryChargeable(entry) && IsBlasterChartUnlocked(entry);
    };
    return static_cast<int>(std::ranges::count_if(gamedata::GameData<CBlasterInfoGameData>().GetEntries(), defeated));
}

}  // namespace

std::string GetPlayerNameText() {
    const std::string& name = gamedata::GetPlayerInfo().name;
    return name.empty() ? "GUEST" : name;
}

std::string GetPlayerCodeText() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    return player.hasCard ? player.code : "NOCARD";
}

std::uint32_t GetCreatorItemMask() {
    std::uint32_t mask = 0;
    for (const gamedata::CreatorItem& item : gamedata::GameData<CCreatorItemGameData>().items) {
        // The range is checked before the shift, so types of 0 and below set no bit. Holding type
        // 1 gives the mask 2, however many items of that type there are.
        if (item.creator_type >= 1 && item.creator_type <= gamedata::CreatorItem::kLastType)
            mask |= 1u << item.creator_type;
    }
    return mask;
}

void SetLastMusicType(int chart) {
    gamedata::GetPlayerSettings().lastMusicType = gamedata::IsChartSlot(chart) ? chart : gamedata::kChartNovice;
}

namespace gamedata {

void SetLastMusic(int musicId, int chart) {
    GetPlayerSettings().lastMusicId = musicId;
    SetLastMusicType(chart);
}

}  // namespace gamedata

std::optional<int> GetSelectedChatStamp(int slot) {
    const gamedata::ParamIndex place = gamedata::Param::ChatStampSlot[slot];
    const int stampId = gamedata::GetPlayerParam(place.IsValid() ? place : gamedata::Param::ChatStampSlot[0]);
    // A stored value of 0 or below means that the slot is empty.
    return stampId > 0 ? std::optional(stampId) : std::nullopt;
}

void UpdatePlayerStatistics() {
    UpdatePlayerStatistics(gamedata::AvailableCharts());
}

void UpdatePlayerStatistics(const gamedata::AvailableCharts& charts) {
    // The clear type is a lower bound, so one chart can count in several of these params and their
    // sum is not a number of charts.
    for (int n = 0; n < gamedata::Param::ChartsWithClearType.count; ++n)
        gamedata::SetPlayerParam(gamedata::Param::ChartsWithClearType[n],
                                 charts.Count({.minClear = kCountedClearTypes[n]}));
    for (int n = 0; n < gamedata::Param::ChartsWithGrade.count; ++n)
        gamedata::SetPlayerParam(gamedata::Param::ChartsWithGrade[n], charts.Count({.minGrade = kCountedGrades[n]}));
    // Both bounds are the same level, so each counter covers exactly that level; level 0 has one
    // too.
    for (int level = 0; level <= gamedata::kMaxChartLevel; ++level) {
        gamedata::SetPlayerParam(
            gamedata::Param::ClearedChartsAtLevel[level],
            charts.Count({.minClear = gamedata::ClearType::Complete, .minLevel = level, .maxLevel = level}));
    }
    // Tags are numbered from 1 but params from 0, so index 0 holds the count for tag 1.
    for (int n = 0; n < gamedata::Param::ClearedTaggedMusics.count; ++n)
        gamedata::SetPlayerParam(gamedata::Param::ClearedTaggedMusics[n], charts.CountClearedTaggedMusics(n + 1));
    gamedata::SetPlayerParam(gamedata::Param::BlasterTargetsDefeated, CountDefeatedBlasterTargets());
}

void GrantAchievements(std::span<const int> achievementIds) {
    for (const int id : achievementIds)
        gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Achievement, id, 1);
}
