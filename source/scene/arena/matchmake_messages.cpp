/*
 * Decodes payloads from other cabinets and hands them on only when the seat and the message or
 * rule are in range, so callers can use the seat as an index.
 */
#include "scene/arena/matchmake_messages.h"

namespace Arena {
namespace {

// Rules 0 and 1 pass; ReadRuleChoice drops 2 and above.
constexpr std::uint32_t kLastRule = 1;

}  // namespace

bool IsValidStatus(std::uint32_t seat, const MatchMakeStatusRecord& record) {
    return seat < network::kMaxMembers && record.message >= kNoPresetMessage && record.message < kPresetMessages;
}

std::optional<MatchMakeStatusMessage> ReadStatusMessage(std::string_view payload) {
    const auto message = platform::FromWire<MatchMakeStatusMessage>(payload);
    if (!IsValidStatus(message.seat, message.record))
        return std::nullopt;
    return message;
}

std::optional<RuleChoiceMessage> ReadRuleChoice(std::string_view payload) {
    const auto message = platform::FromWire<RuleChoiceMessage>(payload);
    if (message.seat >= network::kMaxMembers || message.rule > kLastRule)
        return std::nullopt;
    return message;
}

}  // namespace Arena
