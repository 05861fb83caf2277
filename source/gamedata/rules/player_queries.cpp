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

constexpr ClearType kCountedClearTypes[] = {ClearType::Complete, ClearType::ExcessiveComplete, ClearType::UltimateChain,
                                            ClearType::Perfect};
constexpr ScoreGrade kCountedGrades[] = {ScoreGrade::A, ScoreGrade::AA, ScoreGrade::AAA, ScoreGrade::S};

int CountDefeatedBlasterTargets() {
    const auto defeated = [](const BlasterEntry& entry) {
        return entry.musicId != 0 && IsBlasterEntryChargeable(entry) && IsBlasterChartUnlocked(entry);
    };
    return static_cast<int>(std::ranges::count_if(GameData<CBlasterInfoGameData>().GetEntries(), defeated));
}

}  // namespace

std::string GetPlayerNameText() {
    const std::string& name = GetPlayerInfo().name;
    return name.empty() ? "GUEST" : name;
}

std::string GetPlayerCodeText() {
    const PlayerInfo& player = GetPlayerInfo();
    return player.hasCard ? player.code : "NOCARD";
}

std::uint32_t GetCreatorItemMask() {
    std::uint32_t mask = 0;
    for (const CreatorItem& item : GameData<CCreatorItemGameData>().items) {
        if (item.creator_type >= 1 && item.creator_type <= CreatorItem::kLastType)
            mask |= 1u << item.creator_type;
    }
    return mask;
}

void SetLastMusicType(int chart) {
    GetPlayerSettings().lastMusicType = std::clamp(chart, 0, kChartCount - 1);
}

void SetLastMusic(int musicId, int chart) {
    GetPlayerSettings().lastMusicId = musicId;
    SetLastMusicType(IsChartSlot(chart) ? chart : kChartNovice);
}

std::optional<int> GetSelectedChatStamp(int slot) {
    const ParamIndex place = Param::ChatStampSlot[slot];
    const int stampId = GetPlayerParam(place.IsValid() ? place : Param::ChatStampSlot[0]);
    return stampId > 0 ? std::optional(stampId) : std::nullopt;
}

void UpdatePlayerStatistics() {
    const AvailableCharts charts;
    for (int n = 0; n < Param::ChartsWithClearType.count; ++n)
        SetPlayerParam(Param::ChartsWithClearType[n], charts.Count({.minClear = kCountedClearTypes[n]}));
    for (int n = 0; n < Param::ChartsWithGrade.count; ++n)
        SetPlayerParam(Param::ChartsWithGrade[n], charts.Count({.minGrade = kCountedGrades[n]}));
    for (int level = 0; level <= kMaxChartLevel; ++level) {
        SetPlayerParam(Param::ClearedChartsAtLevel[level],
                       charts.Count({.minClear = ClearType::Complete, .minLevel = level, .maxLevel = level}));
    }
    for (int n = 0; n < Param::ClearedTaggedMusics.count; ++n)
        SetPlayerParam(Param::ClearedTaggedMusics[n], charts.CountClearedTaggedMusics(n + 1));
    SetPlayerParam(Param::BlasterTargetsDefeated, CountDefeatedBlasterTargets());
}

void GrantAchievements(std::span<const int> achievementIds) {
    for (const int id : achievementIds)
        GetPlayerItems().GrantItem(ItemType::Achievement, id, 1);
}
