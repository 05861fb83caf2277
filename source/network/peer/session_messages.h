#pragma once

#include "gamedata/player/player_display_data.h"
#include "host/zel/net.h"
#include "network/peer/messages.h"

// The payloads that the session itself exchanges. Keep-alives, pings and the closing of recruitment carry only
// their sender's peer id, in 16 bits.

struct P2PEndpoint : ZelEndpoint {
    void Fields(auto& wire) {
        wire(address, port);
        wire.Skip(2);
    }
};

namespace network {

struct PeerIdMessage {
    std::uint16_t memberCount;
    std::uint16_t peerId;
    void Fields(auto& wire) { wire(memberCount, peerId); }
};

}  // namespace network

/// A guest's announcement, or an entry of the host's member list.
struct MemberRecordMessage {
    gamedata::PlayerDisplayData record;
    std::uint8_t memberId = 0;
    network::PeerId slot = 0;
    /// Announcement: the member flag. List entry: the slot is joined, then the member flag.
    std::array<std::uint8_t, 2> flags{};
    P2PEndpoint global;
    P2PEndpoint local;
    void Fields(auto& wire) { wire(record, memberId, slot, flags, global, local); }
};

namespace network {

struct RecruitmentResultMessage {
    bool complete;
    std::uint32_t matchingTime;
    void Fields(auto& wire) { wire(complete, matchingTime); }
};

struct GroupEntryMessage {
    std::uint64_t onlineKey;
    std::uint8_t groupSize;
    std::uint8_t sought;
    void Fields(auto& wire) { wire(onlineKey, groupSize, sought); }
};

struct SyncReportMessage {
    std::uint16_t peerId;
    std::int16_t roundTrip;
    void Fields(auto& wire) { wire(peerId, roundTrip); }
};

using SyncResultMessage = std::array<std::int16_t, kMaxMembers>;

/// The peer id, twice.
using PeerLeftMessage = std::array<PeerId, 2>;

struct MemberRecordUpdateMessage {
    static constexpr std::uint8_t kOnline = 0;
    static constexpr std::uint8_t kLocal = 1;

    gamedata::PlayerDisplayData record;
    PeerId slot = 0;
    std::uint8_t matching = kOnline;
    void Fields(auto& wire) {
        wire(record, slot);
        wire.Skip(1);
        wire(matching);
    }
};

inline std::string PeerIdPayload(PeerId peer) {
    return platform::ToWire(std::uint16_t{peer});
}

}  // namespace network
