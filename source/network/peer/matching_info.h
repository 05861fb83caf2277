#pragma once

#include "gamedata/player/player_display_data.h"
#include "host/zel/net.h"
#include "network/peer/messages.h"

namespace network {

enum class MatchingState {
    None = 0,
    Failed = 1,
    GroupPreparing = 2,  ///< A local group is about to go online.
    Searching = 3,
    Recruiting = 4,
    CompleteAlone = 5,
    Complete = 6,
};

}  // namespace network

/// Everything that one matching knows about its members. The network system writes it; scenes read it.
class CBaseMatchingInfo {
public:
    struct Member {
        gamedata::PlayerDisplayData record;
        bool joined = false;
        std::uint32_t id = 0;  ///< As it reported itself; its peer id once it has one.
        bool flag = false;     ///< What its scene gave when it started the matching.
    };

    void Clear();

    /// Records are checked whenever they are stored; slots above 3 are ignored.
    void SetOwnRecord(const gamedata::PlayerDisplayData& record);
    std::uint32_t SetOwnMember(std::uint32_t slot);
    void SetMember(std::uint32_t slot, const gamedata::PlayerDisplayData& record, std::uint32_t id);
    void SetMemberRecord(std::uint32_t slot, const gamedata::PlayerDisplayData& record);

    /// Slot 0's for a slot above 3.
    const gamedata::PlayerDisplayData& GetMemberRecord(std::uint32_t slot) const;
    bool IsMemberJoined(std::uint32_t slot) const;

    gamedata::PlayerDisplayData ownRecord;
    std::uint64_t sessionKey = 0;
    ZelEndpoint host;
    network::PeerId peerId = 0;
    std::uint32_t memberId = 0;
    network::MatchingState state = network::MatchingState::None;
    std::array<Member, network::kMaxMembers> members;
    int memberLimit = 1;
    int memberCount = 1;
    bool isHost = false;
    bool closed = false;  ///< No further members are taken.
    /// Seconds of the host's wall clock when the matching completed.
    std::uint32_t matchingTime = 0;
    bool matchingTimeValid = false;
};

using OnlineMatchingInfo = CBaseMatchingInfo;
using LocalMatchingInfo = CBaseMatchingInfo;
