#include "network/peer/matching_info.h"

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"

namespace {

constexpr std::uint8_t kLastDifficulty = 4;
/// The one other value that peers may send.
constexpr std::uint8_t kSpecialDifficulty = 6;

gamedata::PlayerDisplayData Checked(gamedata::PlayerDisplayData record) {
    if (record.difficulty > kLastDifficulty && record.difficulty != kSpecialDifficulty)
        record.difficulty = kLastDifficulty;
    if (!gamedata::GameData<CAppealCardInfoGameData>().FindCard(record.appealCardId))
        record.appealCardId = gamedata::kDefaultAppealCardId;
    return record;
}

}  // namespace

void CBaseMatchingInfo::Clear() {
    *this = {.matchingTime = matchingTime};
}

void CBaseMatchingInfo::SetOwnRecord(const gamedata::PlayerDisplayData& record) {
    ownRecord = Checked(record);
}

std::uint32_t CBaseMatchingInfo::SetOwnMember(std::uint32_t slot) {
    SetMember(slot < network::kMaxMembers ? slot : 0, ownRecord, memberId);
    return memberId;
}

void CBaseMatchingInfo::SetMember(std::uint32_t slot, const gamedata::PlayerDisplayData& record, std::uint32_t id) {
    if (slot < network::kMaxMembers)
        members[slot] = {Checked(record), true, id, members[slot].flag};
}

void CBaseMatchingInfo::SetMemberRecord(std::uint32_t slot, const gamedata::PlayerDisplayData& record) {
    if (slot < network::kMaxMembers)
        members[slot].record = Checked(record);
}

const gamedata::PlayerDisplayData& CBaseMatchingInfo::GetMemberRecord(std::uint32_t slot) const {
    return members[slot < network::kMaxMembers ? slot : 0].record;
}

bool CBaseMatchingInfo::IsMemberJoined(std::uint32_t slot) const {
    return slot < network::kMaxMembers && members[slot].joined;
}
