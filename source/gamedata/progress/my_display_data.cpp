#include "gamedata/progress/my_display_data.h"

#include "gamedata/course/skill_records.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/music/cabinet_hiscore_rank.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/mode_facts.h"
#include "gamedata/progress/player_radar.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/registry.h"
#include "gamedata/rules/appeal_cards.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/rules/titles.h"
#include "gamedata/service_link.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "platform/wire.h"

namespace {

constexpr std::uint8_t kOwnMatchState = 255;
constexpr int kLastCostume = 4;

std::string LocationText() {
    const std::string region =
        gamedata::GetServiceLink() ? gamedata::GetServiceLink()->ReadStatusText("location/regionjname") : "";
    return region + ' ' + gamedata::GameData<CCabinetSettingGameData>().network.shopName;
}

void FillSkill(gamedata::PlayerDisplayData& data, const PlayerInfo& player) {
    data.skillLevel = static_cast<std::uint8_t>(GetPlayerSkillLevel(player));
    data.skillType = player.skillType & 1;
    data.skillNameId = static_cast<std::uint8_t>(player.skillNameId);
    if (data.skillLevel != 0)
        data.skillMedal = static_cast<std::uint8_t>(
            GetSkillAnalyzerSeasonValue(player.skillType, gamedata::SkillRecordKind::Current));
}

void FillCrew(gamedata::PlayerDisplayData& data) {
    const int crewId = GetSelectedCrewId();
    data.crewId = static_cast<std::uint8_t>(crewId);
    data.crewExp =
        static_cast<std::uint8_t>(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::CrewExp, crewId));
    if (const CrewData* crew = GetCrewData(crewId, gamedata::kChosenCostume);
        crew && crew->costume >= 0 && crew->costume <= kLastCostume)
        data.crewCostume = static_cast<std::uint8_t>(crew->costume);
    for (int place = 0; std::uint8_t & support : data.supportCrews)
        support = static_cast<std::uint8_t>(gamedata::GetPlayerParam(gamedata::Param::SupportCrew[place++]));
}

}  // namespace

gamedata::PlayerDisplayData GetMyPlayerDisplayData() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    const gamedata::BattleFacts battle = gamedata::GetBattleFacts();
    gamedata::PlayerDisplayData data{
        .present = true,
        .name = GetPlayerNameText(),
        .location = LocationText(),
        .code = GetPlayerCodeText(),
        .hiscoreRank = static_cast<std::uint8_t>(GetCabinetHiscoreRank(GetPlayerCodeText())),
        .appealCardId = static_cast<std::uint16_t>(gamedata::NormalizeAppealCardId(player.appealId)),
        .creatorItemMask = GetCreatorItemMask(),
        .winStreak = static_cast<std::uint16_t>(gamedata::GetPlayerParam(gamedata::Param::WinStreak)),
        .proTeamId = static_cast<std::uint8_t>(player.proTeamId),
        .supportTeamId = static_cast<std::uint8_t>(player.supportTeamId),
        .kelvance = player.kelvanceTotal,
        .gameMode = CurrentGameMode(),
        .startType = CurrentStartType(),
        .arenaRank = static_cast<std::uint8_t>(battle.arenaRank),
        .arenaRankPoint = static_cast<std::uint32_t>(player.rankPoint),
        .arenaPointInRank = static_cast<std::uint32_t>(battle.arenaPointInRank),
        .ultimateRate = static_cast<std::uint32_t>(player.ultimateRate),
        .matchState = kOwnMatchState};
    FillSkill(data, player);
    FillCrew(data);
    std::ranges::copy(GetPlayerTitleParts(), data.titleParts.begin());
    for (const auto& [axis, value] : PlayerRadarUtility::GetPlayerRadar())
        data.radar[static_cast<std::size_t>(axis)] = static_cast<std::uint16_t>(value);

    // Cut to its fields, the record is the same here as at every peer.
    return platform::FromWire<gamedata::PlayerDisplayData>(platform::ToWire(data));
}
