/*
 * Picks between the network system's local and online matching, for the running battle or, through
 * BattleMatchingSource, for whichever the battle records ask for.
 */
#include "network/peer/battle_matching.h"

#include "gamedata/battle/battle_progress_data.h"
#include "network/peer/network_system.h"

namespace {

CBaseMatchingInfo& GetMatchingInfo(bool local) {
    return local ? network::GetNetworkSystem().GetLocalInfo() : network::GetNetworkSystem().GetOnlineInfo();
}

class BattleMatchingSource final : public gamedata::IBattleMatchingSource {
public:
    gamedata::BattleMatching GetMatching(bool local) const override {
        const CBaseMatchingInfo& info = GetMatchingInfo(local);
        gamedata::BattleMatching matching;
        for (int slot = 0; slot < gamedata::kBattleSlotCount; ++slot)
            matching.members[slot] = {info.GetMemberRecord(slot), info.IsMemberJoined(slot)};
        return matching;
    }
};

}  // namespace

namespace network {

CBaseMatchingInfo& GetBattleMatchingInfo() {
    // The battle's kind is read on each call, so the answer follows the current battle; progress
    // data must exist by then.
    return GetMatchingInfo(IsLocalMatchMode(GetBattleProgressData()->GetKind()));
}

const gamedata::IBattleMatchingSource& GetBattleMatchingSource() {
    // The source has no state of its own, so one shared object serves every caller.
    static const BattleMatchingSource source;
    return source;
}

}  // namespace network
