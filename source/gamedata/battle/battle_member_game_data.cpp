/*
 * Loads the characters' parameter entries and builds the player's crews and cards, and the current
 * opponent, from them. Initialize reads the file and sizes the member lists, BuildMembers fills
 * them once the player's items are there, and SetBattleMember then picks the party and the
 * opponent. The party points into the crew list, and members point into the parameter list, so
 * neither list may be resized or reloaded while those pointers are in use.
 */
#include "gamedata/battle/battle_member_game_data.h"

#include <algorithm>

#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/player/player_items.h"
#include "platform/property.h"

namespace {

constexpr std::string_view kParamPath = "/data/others/character_param.xml";

}  // namespace

void CBattleMemberGameData::Initialize() {
    LoadParamFile();
    m_crewMembers.resize(gamedata::kCrewIdCount);
    m_cardMembers.resize(ZedizozCardTable().size());
    CBaseGameData::Initialize();
}

bool CBattleMemberGameData::LoadParamFile() {
    m_params.clear();
    const auto tree = CZelProperty::Load(kParamPath);
    // Adding entries can move the earlier ones, so members may be made only after this loop has
    // finished.
    for (platform::PropertyNode param : tree.All("character_param_data/param"))
        m_params.push_back(BattleMemberParam::Read(param));
    return tree.Has("character_param_data");
}

void CBattleMemberGameData::Reset() {
    // Overwriting the elements in place keeps their addresses, which resizing would not guarantee.
    // The parameters stay loaded.
    std::ranges::fill(m_crewMembers, BattleMember());
    std::ranges::fill(m_cardMembers, BattleMember());
    m_opponent = {};
    m_party = {};
}

bool CBattleMemberGameData::BuildMembers() {
    for (int cardId = 1; cardId < std::ssize(m_cardMembers); ++cardId) {
        // A card that belongs to a character is left as an empty member here.
        if (std::ranges::find(m_params, cardId, &BattleMember::cardId) != m_params.end())
            continue;
        const auto copies =
            static_cast<int>(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::ZedizozCard, cardId));
        // The number of copies owned serves as the rank; the constructor limits it to 10, and no
        // copies give a status of zero.
        m_cardMembers[cardId] = BattleMember(cardId, gamedata::BattleMemberType::ZedizozCard, copies, {});
    }
    for (int crewId = 0; crewId < gamedata::kCrewIdCount; ++crewId) {
        const auto param = std::ranges::find_if(
            m_params, [crewId](const BattleMemberParam& entry) { return entry.id == crewId && entry.IsCrew(); });
        if (param != m_params.end())
            BuildCrewMember(*param);
    }
    return true;
}

// A crew that cannot be used is still built, with no experience and rank 0, so FindCrewMember
// finds it while its status stays at zero.
void CBattleMemberGameData::BuildCrewMember(const BattleMemberParam& param) {
    const bool usable = param.id == gamedata::kDefaultCrew || IsCrewSelectable(param.id);
    const CrewData* crew = usable ? GetCrewData(param.id, 0) : nullptr;
    BattleMember& member = m_crewMembers[param.id] = param.MakeMember();
    member.SetExp(
        usable ? static_cast<int>(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::CrewExp, param.id)) : 0);
    member.SetRank(crew ? GetCrewLevel(*crew) : 0);
}

bool CBattleMemberGameData::SetBattleMember(gamedata::BattleSide side, int slot, int id, int levelIndex) {
    if (slot < 0 || slot >= kPartySize)
        return false;
    if (side == gamedata::BattleSide::Opponent) {
        const BattleMemberParam* param = FindParam(gamedata::BattleMemberType::Opponent, id);
        if (!param)
            return false;
        m_opponent = param->MakeMember();
        // The table gives the experience at which the level begins: index 4 is 278, which SetExp
        // turns into level 5. Indexes outside the table are clamped to its ends.
        m_opponent.SetExp(BattleMemberExpTable[std::clamp(levelIndex, 0, BattleMember::kMaxLevel - 1)]);
        return true;
    }
    if (side != gamedata::BattleSide::Party)
        return false;

    // Id 0 finds an empty member, which clears the slot.
    auto member = std::ranges::find(m_crewMembers, id, &BattleMember::id);
    if (member == m_crewMembers.end()) {
        // A guest has no members built, but has the default crew.
        const BattleMemberParam* param =
            id == gamedata::kDefaultCrew ? FindParam(gamedata::BattleMemberType::Crew, id) : nullptr;
        if (!param)
            return false;
        member = m_crewMembers.begin() + id;
        *member = param->MakeMember();
        // At rank 0 a crew of level 1 would have a status of zero.
        member->SetRank(1);
    }
    // The slot shares the crew's member instead of copying it, so later changes of level or rank
    // show in the party.
    m_party[slot] = &*member;
    return true;
}

BattleMember* CBattleMemberGameData::FindCrewMember(int crewId) {
    // An unbuilt member still has id 0, so comparing ids rejects it; the range check has to come
    // first because the id is also the index.
    return crewId > 0 && crewId < gamedata::kCrewIdCount && m_crewMembers[crewId].id == crewId ? &m_crewMembers[crewId]
                                                                                               : nullptr;
}

const BattleMemberParam* CBattleMemberGameData::FindParam(gamedata::BattleMemberType type, int id) const {
    const auto found = std::ranges::find_if(
        m_params, [=](const BattleMemberParam& param) { return param.type == type && param.id == id; });
    return found != m_params.end() ? &*found : nullptr;
}
