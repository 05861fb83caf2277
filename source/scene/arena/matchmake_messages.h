#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "network/peer/messages.h"

// What the cabinets of one matching tell each other while the match-make screen runs: each player's preset message,
// chat stamp and skip mark, and the vote on the rule. Guests send to the host, and the host sends to all.
namespace Arena {

inline constexpr std::int8_t kNoPresetMessage = -1;
inline constexpr std::int16_t kNoChatStamp = -1;
inline constexpr int kPresetMessages = 4;

/// A seat's live status. A receiver takes a record only when its sequence is later than the one it holds.
struct MatchMakeStatusRecord {
    bool operator==(const MatchMakeStatusRecord&) const = default;

    std::uint32_t sequence = 0;
    std::int8_t message = kNoPresetMessage;
    std::uint8_t skip = 0;
    std::int16_t stamp = kNoChatStamp;
    void Fields(auto& wire) { wire(sequence, message, skip, stamp); }
};

using MatchMakeStatusTable = std::array<MatchMakeStatusRecord, network::kMaxMembers>;

/// A guest's own status, to the host.
struct MatchMakeStatusMessage {
    std::uint16_t seat = 0;
    MatchMakeStatusRecord record;
    void Fields(auto& wire) { wire(seat, record); }
};

/// A guest's vote to the host, or the host's decision to all.
struct RuleChoiceMessage {
    std::uint16_t seat = 0;
    std::uint32_t rule = 0;
    void Fields(auto& wire) { wire(seat, rule); }
};

/// Peers are not trusted: a record whose message is none of the four, or whose seat is past the last, is dropped.
bool IsValidStatus(std::uint32_t seat, const MatchMakeStatusRecord& record);
std::optional<MatchMakeStatusMessage> ReadStatusMessage(std::string_view payload);
std::optional<RuleChoiceMessage> ReadRuleChoice(std::string_view payload);

}  // namespace Arena
