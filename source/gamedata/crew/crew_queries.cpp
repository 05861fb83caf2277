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
    return crewId >= 0 && crewId < kCrewIdCount;
}

bool IsUsableFavourite(CrewKey key) {
    if (key.crewId != kDefaultCrew && !IsCrewSelectable(key.crewId))
        return false;
    const CrewData* crew = GetCrewData(key.crewId, key.costume);
    return crew && GetCrewOwnedState(*crew) > 0;
}

}  // namespace

bool IsCrewDisabled(int crewId) {
    return IsDisabledByEvent(EventSwitchId::CHARACTER_DISABLE, EventSwitchId::CHARACTER_IGNORE_DISABLE, crewId);
}

int NormalizeCrewId(int crewId) {
    return crewId != 0 && IsCrewId(crewId) && !IsCrewDisabled(crewId) ? crewId : kDefaultCrew;
}

const CrewData* GetCrewData(int crewId, int costume) {
    if (crewId == 0 || crewId >= kCrewIdCount || IsCrewDisabled(crewId))
        return IsCrewDisabled(kDefaultCrew) ? nullptr : FindCrewRow(kDefaultCrew, 0);
    if (costume == kChosenCostume)
        costume = GetCrewCharacterNumber(crewId);
    return FindCrewRow(crewId, costume >= 0 && costume < kCostumeCount ? costume : 0);
}

int GetSelectedCrewId() {
    return NormalizeCrewId(GetPlayerParam(Param::SelectedCrew));
}

void SetSelectedCrewId(int crewId) {
    SetPlayerParam(Param::SelectedCrew, crewId);
}

int GetCrewCharacterNumber(int crewId) {
    return static_cast<int>(GetPlayerItems().GetItemParam(ItemType::CrewCostume, IsCrewId(crewId) ? crewId : 0));
}

int GetCrewOwnedState(const CrewData& crew) {
    if (crew.crewId == kFavouriteRandomCrew)
        return IsEventEnabled(EventSwitchId::FAVORITE_CREW_ENABLE);
    if (crew.crewId >= kDefaultCrew && crew.crewId <= kLastFreeCrew)
        return 1;
    if (crew.crewId == kAprilCrew && IsEventEnabled(EventSwitchId::APRIL_MIRELLE))
        return 1;
    const std::uint32_t costumes = GetPlayerItems().GetItemParam(ItemType::Crew, crew.crewId, true);
    return costumes >> (crew.ownedPerCostume ? crew.costume : 0) & 1;
}

bool IsCrewSelectable(int crewId) {
    if (!IsCrewId(crewId) || IsCrewDisabled(crewId))
        return false;
    const CrewData* crew = GetCrewData(crewId, 0);
    return crew && GetCrewOwnedState(*crew) > 0;
}

bool UnlockCrew(int crewId) {
    CPlayerItemGameData& items = GetPlayerItems();
    if (crewId == 0 || !IsCrewId(crewId) || (items.GetItemParam(ItemType::Crew, crewId) & 1) != 0)
        return false;
    return items.GrantItem(ItemType::Crew, crewId, 1);
}

int GetCrewLevel(const CrewData& crew) {
    const int base = GetCrewOwnedState(crew) + (crew.crewId == kDefaultCrew ? 1 : 0);
    if (base == 0)
        return 0;
    return base + std::clamp(GetPlayerParam(Param::CrewLevelBonus[crew.crewId]), 1 - base, kMaxCrewLevel - base);
}

const std::vector<int>& GetCrewModelInfo(int crewId) {
    static const std::vector<int> noModels;
    for (const int costume : {kChosenCostume, 0}) {
        if (const CrewData* crew = GetCrewData(IsCrewId(crewId) ? crewId : 0, costume))
            return crew->live2dModels;
    }
    return noModels;
}

bool IsLive2DCrew(int crewId) {
    return (crewId == kDefaultCrew && IsCrewDisabled(kDefaultCrew)) || !GetCrewModelInfo(crewId).empty();
}

CrewKey PickRandomFavouriteCrew() {
    std::vector<CrewKey> candidates;
    for (const int value : GameData<CPlayerParamGameData>().GetParam(ParamRecord::FavouriteCrews).values) {
        if (value != 0 && IsUsableFavourite(DecodeFavouriteCrew(value)))
            candidates.push_back(DecodeFavouriteCrew(value));
    }
    return candidates.empty() ? CrewKey{} : GetRandomEngine().Pick(candidates);
}
