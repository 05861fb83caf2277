#pragma once

#include <array>
#include <span>
#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/battle/battle_member.h"

namespace gamedata {

enum class BattleSide { Party = 0, Opponent = 1 };

}  // namespace gamedata

/// The characters' battle parameters, and the player's crews and cards as members. A member keeps its address from
/// boot to teardown. Main thread only.
class CBattleMemberGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::BattleMember;
    static constexpr int kPartySize = 5;

    /// Also reads the parameter file.
    void Initialize() override;
    /// Empties the members and the party.
    void Reset() override;

    /// Levels and ranks the members; after the player's items and stories have been read.
    bool BuildMembers();
    /// Puts a crew into a slot of the party, or makes an opponent of level `levelIndex` + 1.
    bool SetBattleMember(gamedata::BattleSide side, int slot, int id, int levelIndex);

    /// Null for a crew without parameters, and before the members are built.
    BattleMember* FindCrewMember(int crewId);
    const BattleMemberParam* FindParam(gamedata::BattleMemberType type, int id) const;
    /// By card id; empty members for cards that are a character's.
    std::span<const BattleMember> GetCardMembers() const { return m_cardMembers; }
    std::span<BattleMember* const> GetParty() const { return m_party; }
    const BattleMember& GetOpponent() const { return m_opponent; }

private:
    bool LoadParamFile();
    void BuildCrewMember(const BattleMemberParam& param);

    std::vector<BattleMemberParam> m_params;
    std::vector<BattleMember> m_crewMembers;
    std::vector<BattleMember> m_cardMembers;
    std::array<BattleMember*, kPartySize> m_party{};
    BattleMember m_opponent;
};
