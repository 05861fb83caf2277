/*
 * Answers which crews can be used now, which of them the player has and at what level, by joining
 * the crew table with the player's items and parameters and the event switches. An id is first
 * checked for range and event switches, GetCrewData then finds its row, and GetCrewOwnedState
 * judges that row. Selection, level and the random favourite build on these steps.
 */
#include "gamedata/crew/crew_queries.h"

#include <algorithm>

#include "gamedata/player/player_items.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"
#include "platform/math/random.h"

namespace {

/// The crews from the default one up to this are everybody's.
constexpr int kLastFreeCrew = 116;
constexpr int kMaxCrewLevel = 10;

bool IsCrewId(int crewId) {
    return crewId >= 0 && crewId < gamedata::kCrewIdCount;
}

bool IsUsableFavourite(gamedata::CrewKey key) {
    if (key.crewId != gamedata::kDefaultCrew && !IsCrewSelectable(key.crewId))
        return false;
    // IsCrewSelectable looks at costume 0 only, so the favourite's own costume has to be checked
    // here.
    const CrewData* crew = GetCrewData(key.crewId, key.costume);
    return crew && GetCrewOwnedState(*crew) > 0;
}

}  // namespace

namespace gamedata {

bool IsCrewDisabled(int crewId) {
    return IsDisabledByEvent(EventSwitchId::CHARACTER_DISABLE, EventSwitchId::CHARACTER_IGNORE_DISABLE, crewId);
}

int NormalizeCrewId(int crewId) {
    return crewId != 0 && IsCrewId(crewId) && !IsCrewDisabled(crewId) ? crewId : kDefaultCrew;
}

}  // namespace gamedata

const CrewData* GetCrewData(int crewId, int costume) {
    if (crewId == 0 || crewId >= gamedata::kCrewIdCount || gamedata::IsCrewDisabled(crewId))
        return gamedata::IsCrewDisabled(gamedata::kDefaultCrew) ? nullptr
                                                                : gamedata::FindCrewRow(gamedata::kDefaultCrew, 0);
    // Must come before the range test below, which would turn kChosenCostume into costume 0.
    if (costume == gamedata::kChosenCostume)
        costume = GetCrewCharacterNumber(crewId);
    return gamedata::FindCrewRow(crewId, costume >= 0 && costume < gamedata::kCostumeCount ? costume : 0);
}

int GetSelectedCrewId() {
    // Checked on reading, not on writing: the stored choice survives while its crew is switched
    // off and counts again afterwards.
    return gamedata::NormalizeCrewId(gamedata::GetPlayerParam(gamedata::Param::SelectedCrew));
}

void SetSelectedCrewId(int crewId) {
    gamedata::SetPlayerParam(gamedata::Param::SelectedCrew, crewId);
}

int GetCrewCharacterNumber(int crewId) {
    return static_cast<int>(
        gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::CrewCostume, IsCrewId(crewId) ? crewId : 0));
}

int GetCrewOwnedState(const CrewData& crew) {
    if (crew.crewId == gamedata::kFavouriteRandomCrew)
        return IsEventEnabled(EventSwitchId::FAVORITE_CREW_ENABLE);
    if (crew.crewId >= gamedata::kDefaultCrew && crew.crewId <= kLastFreeCrew)
        return 1;
    if (crew.crewId == gamedata::kAprilCrew && IsEventEnabled(EventSwitchId::APRIL_MIRELLE))
        return 1;
    const std::uint32_t costumes = gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::Crew, crew.crewId, true);
    // One bit per costume: the value 5 gives costumes 0 and 2 but not 1. A crew that is not owned
    // per costume uses bit 0 for them all.
    return costumes >> (crew.ownedPerCostume ? crew.costume : 0) & 1;
}

bool IsCrewSelectable(int crewId) {
    if (!IsCrewId(crewId) || gamedata::IsCrewDisabled(crewId))
        return false;
    const CrewData* crew = GetCrewData(crewId, 0);
    return crew && GetCrewOwnedState(*crew) > 0;
}

bool UnlockCrew(int crewId) {
    CPlayerItemGameData& items = gamedata::GetPlayerItems();
    if (crewId == 0 || !IsCrewId(crewId) || (items.GetItemParam(gamedata::ItemType::Crew, crewId) & 1) != 0)
        return false;
    return items.GrantItem(gamedata::ItemType::Crew, crewId, 1);
}

int GetCrewLevel(const CrewData& crew) {
    // The default crew starts at 2, others at 1. The bonus is clamped so that the sum stays within
    // 1 to 10: from base 2, a bonus of 20 counts as 8 and one of -5 as -1.
    const int base = GetCrewOwnedState(crew) + (crew.crewId == gamedata::kDefaultCrew ? 1 : 0);
    if (base == 0)
        return 0;
    return base + std::clamp(gamedata::GetPlayerParam(gamedata::Param::CrewLevelBonus[crew.crewId]), 1 - base,
                             kMaxCrewLevel - base);
}

const std::vector<int>& GetCrewModelInfo(int crewId) {
    static const std::vector<int> noModels;
    // Costume 0 is tried only when the chosen costume has no row; a row without models ends the
    // search too.
    for (const int costume : {gamedata::kChosenCostume, 0}) {
        if (const CrewData* crew = GetCrewData(IsCrewId(crewId) ? crewId : 0, costume))
            return crew->live2dModels;
    }
    return noModels;
}

bool IsLive2DCrew(int crewId) {
    // With the default crew switched off there is no row to read models from, so this case is
    // answered first.
    return (crewId == gamedata::kDefaultCrew && gamedata::IsCrewDisabled(gamedata::kDefaultCrew)) ||
           !GetCrewModelInfo(crewId).empty();
}

gamedata::CrewKey PickRandomFavouriteCrew() {
    std::vector<gamedata::CrewKey> candidates;
    for (const int value :
         gamedata::GameData<CPlayerParamGameData>().GetParam(gamedata::ParamRecord::FavouriteCrews).values) {
        // 0 is an empty entry; 1163 stands for crew 116 in costume 3. A favourite listed twice
        // becomes a candidate twice.
        if (value != 0 && IsUsableFavourite(gamedata::DecodeFavouriteCrew(value)))
            candidates.push_back(gamedata::DecodeFavouriteCrew(value));
    }
    return candidates.empty() ? gamedata::CrewKey{} : GetRandomEngine().Pick(candidates);
}
