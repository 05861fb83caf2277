#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "network/peer/messages.h"

class CBaseMatchingInfo;

// What the cabinets of a megamix battle tell each other. A guest sends a card and a turn change to the host, which
// hands it on to everybody; every cabinet drops what carries its own player id.

namespace Game {

inline constexpr network::P2PMessage kMegamixScoreMessage = network::P2PMessage::MegamixStateReliable;
inline constexpr network::P2PMessage kMegamixLiveScoreMessage = network::P2PMessage::MegamixState;
inline constexpr network::P2PMessage kMegamixCardMessage = network::P2PMessage::MegamixShort;
inline constexpr network::P2PMessage kMegamixTurnMessage = network::P2PMessage::MegamixLong;
inline constexpr network::P2PMessage kMegamixChatMessage = network::P2PMessage::MegamixChat;

struct MegamixCardMessage {
    std::int16_t player = 0;
    std::int16_t handIndex = 0;
    void Fields(auto& wire) { wire(player, handIndex); }
};

struct MegamixTurnMessage {
    std::int16_t player = 0;
    std::int16_t segment = 0;
    std::int8_t level = 0;  ///< The kastro level spent on the segment; 0 for none.
    void Fields(auto& wire) { wire(player, segment, level); }
};

struct MegamixChatMessage {
    std::int16_t player = 0;
    std::int8_t emotion = -1;  ///< 0 to 3; -1 for none.
    std::int16_t stamp = 0;    ///< 0 for none.
    void Fields(auto& wire) { wire(player, emotion, stamp); }
};

/// One player's score of one turn, live or committed.
struct MegamixScoreMessage {
    enum Status : std::uint16_t { None = 0, NoMiss = 1, AllCritical = 2, AllTop = 3 };

    std::uint16_t player = 0;
    std::uint16_t turn = 0;
    std::int32_t score = 0;
    std::int32_t exScore = 0;
    float time = 0.0f;  ///< When its entry count last changed, on the game clock.
    std::int32_t entryCount = 0;
    std::uint16_t status = None;
    void Fields(auto& wire) { wire(player, turn, score, exScore, time, entryCount, status); }
};

/// The battle's end of the peer links. Tests put a loopback in its place.
class MegamixLink {
public:
    virtual ~MegamixLink() = default;

    /// A local or an online session is open.
    virtual bool IsSessionOpen() const;
    /// The open session is one of cabinets of the same shop.
    virtual bool IsLocalSession() const;
    /// The session's TCP side is connected.
    virtual bool IsConnected() const;
    /// Lets every member leave the synchronisation at the same moment; at `limitFrames` it is given up.
    virtual void StartSync(int limitFrames);
    /// True once every member has answered, or the limit has passed.
    virtual bool IsSyncDone() const;
    /// To every other member.
    virtual void SendToAll(network::P2PMessage type, std::string_view payload);
    /// From a guest to the host, who hands it on; from the host to everybody.
    virtual void SendToHost(network::P2PMessage type, std::string_view payload);
    virtual std::optional<std::string> Receive(network::P2PMessage type);
    /// Puts a message into the list of its type as if it had arrived.
    virtual void Inject(network::P2PMessage type, std::string_view payload);
    virtual void Clear(network::P2PMessage type);
    /// What the host took of a guest goes on to everybody.
    void RelayFromHost(network::P2PMessage type, std::string_view payload);

    template <typename Message>
    void Send(network::P2PMessage type, Message message) {
        SendToAll(type, platform::ToWire(message));
    }
    template <typename Message>
    std::optional<Message> ReceiveAs(network::P2PMessage type) {
        const auto payload = Receive(type);
        return payload ? std::optional(platform::FromWire<Message>(*payload)) : std::nullopt;
    }

    /// The matching of the battle; null when there is none.
    CBaseMatchingInfo* matching = nullptr;
};

/// The oldest card or turn message of another player, or nothing; the host passes what it takes on to everybody.
/// A message that carries the own id is an echo and is dropped. At most one message a call.
template <typename Message>
std::optional<Message> ReceiveFromOthers(MegamixLink& link, network::P2PMessage type, std::uint32_t ownId) {
    const auto payload = link.Receive(type);
    if (!payload)
        return std::nullopt;
    const auto message = platform::FromWire<Message>(*payload);
    if (static_cast<std::int32_t>(message.player) == static_cast<std::int32_t>(ownId))
        return std::nullopt;
    link.RelayFromHost(type, *payload);
    return message;
}

}  // namespace Game
