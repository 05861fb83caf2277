#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/wire.h"

namespace network {

// The messages between the cabinets of a session. Their type fixes their channel and their size.

/// The host is peer 0 and guests are 1 to 3.
using PeerId = std::uint8_t;
inline constexpr PeerId kHostPeer = 0;
inline constexpr PeerId kMaxMembers = 4;
inline constexpr PeerId kNoPeer = 5;

/// Destinations besides a peer id.
inline constexpr PeerId kToEveryMember = 4;
inline constexpr PeerId kToThisConnection = 6;

enum class SessionMode { Online = 0, Local = 1, None = 2 };

enum class P2PMessage : std::uint16_t {
    KeepAlive = 1,
    PeerIdAssignment = 2,
    MemberAnnouncement = 3,
    MemberListEntry = 4,
    RecruitmentResult = 5,
    GroupEntry = 6,
    SyncPing = 7,
    SyncReport = 8,
    SyncResult = 9,
    PeerLeft = 10,
    PlayRecordReliable = 11,
    PlayTableReliable = 12,
    MusicChoice = 13,
    SubMonitorSelectShort = 15,
    SubMonitorSelectLong = 16,
    MegamixStateReliable = 17,
    MegamixShort = 18,
    MegamixLong = 19,
    RecruitmentClosed = 21,
    PlayRecord = 22,
    PlayTable = 23,
    MegamixState = 24,
    MemberRecordUpdate = 25,
    MatchMakeStatus = 28,
    MatchMakeStatusTable = 29,
    ArenaMatchmaking = 31,
    PlayMemberRecord = 33,
    MusicList = 34,
    MegamixChat = 35,
};
inline constexpr std::size_t kP2PMessageTypeCount = 36;

enum class P2PChannel { Tcp = 0, Udp = 1 };

}  // namespace network

struct P2PMessageSpec {
    network::P2PChannel channel = network::P2PChannel::Tcp;
    std::size_t size = 0;
};

P2PMessageSpec GetP2PMessageSpec(network::P2PMessage type);

struct P2PMessageHeader {
    static constexpr std::size_t kSize = 16;

    std::uint64_t sessionKey = 0;
    network::P2PMessage type{};
    network::PeerId sender = network::kNoPeer;
    network::PeerId destination = network::kNoPeer;

    void Fields(auto& wire) {
        wire(sessionKey, type, sender, destination);
        wire.Skip(4);
    }

    bool IsFor(network::PeerId own) const;
    /// Whether the host passes the message on to this guest.
    bool IsRelayedTo(network::PeerId guest) const;
};

namespace network {

/// The payload is cut or padded to its type's size.
std::string BuildMessage(const P2PMessageHeader& header, std::string_view payload);
/// Nothing unless the message has this key, a known type and that type's size.
std::optional<P2PMessageHeader> ParseMessage(std::string_view message, std::uint64_t sessionKey);

}  // namespace network

struct RecvData {
    network::PeerId sender = network::kNoPeer;  ///< Checked by the host; a guest has the host's word for it.
    std::string payload;

    template <typename Payload>
    Payload As() const {
        return platform::FromWire<Payload>(payload);
    }
};

/// What has arrived and not been taken yet: one list per type, oldest first.
class CRecvDataManager {
public:
    /// Drops what has no payload, and what a full list has no room for.
    void Push(network::P2PMessage type, network::PeerId sender, std::string_view payload);
    std::optional<RecvData> Pop(network::P2PMessage type);
    std::size_t Count(network::P2PMessage type) const;
    void Clear(network::P2PMessage type);
    void ClearAll();

    template <typename Payload>
    std::optional<Payload> PopAs(network::P2PMessage type) {
        const auto data = Pop(type);
        return data ? std::optional(data->As<Payload>()) : std::nullopt;
    }

private:
    using CRecvDataList = std::deque<RecvData>;
    std::array<CRecvDataList, network::kP2PMessageTypeCount> m_lists;
};

namespace network {

/// Which key a link uses, and who this cabinet is on it.
struct LinkIdentity {
    static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};

    SessionMode mode = SessionMode::None;
    std::array<std::uint64_t, 3> keys = {kNoKey, kNoKey, kNoKey};
    PeerId ownPeerId = kNoPeer;

    std::uint64_t Key() const { return keys[static_cast<int>(mode)]; }
    void SetKey(SessionMode of, std::uint64_t key) { keys[static_cast<int>(of)] = key; }
};

}  // namespace network
