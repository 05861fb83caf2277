/*
 * Gathers what other code needs from the battle, arena and adventure data into plain structs. Both
 * functions build their result anew on each call, so a caller holds a snapshot that does not
 * follow later progress.
 */
#include "gamedata/progress/mode_facts.h"

#include "gamedata/adventure/map_progress.h"
#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/battle_progress_data.h"

namespace gamedata {

BattleFacts GetBattleFacts() {
    const auto battle = GetBattleProgressData();
    const auto arena = battle->GetArenaProgress();
    const Arena::CArenaPlayerData& standing = Arena::GetArenaPlayerData();
    BattleFacts facts{.hasStageLeft = arena->GetCurrentStageMusic().has_value(),
                      .lastStagePlayerCount = static_cast<int>(arena->GetLastStageResults().size()),
                      .arenaRank = static_cast<int>(standing.GetRankId()),
                      .arenaPointInRank = standing.GetRankPointInRank()};
    // One id for each turn record, in their order; a music played in two turns appears twice.
    for (const TurnRecord& turn : battle->GetMegamixProgress()->GetTurnRecords())
        facts.megamixMusicIds.push_back(turn.card.musicId);
    return facts;
}

std::vector<AdventureMapFacts> GetAdventureMapFacts() {
    using namespace PawletAdventure;
    std::vector<AdventureMapFacts> facts;
    // The values are matched to the fields of AdventureMapFacts by position, so the two orders
    // must change together.
    for (const auto& [id, map] : MapTable())
        facts.push_back({id, map.groupId, GetGoalMasu(id), map.isLoop, CountClearedMissions(id)});
    return facts;
}

}  // namespace gamedata
