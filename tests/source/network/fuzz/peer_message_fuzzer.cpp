/*
 * Takes one fuzzed peer message along the path of parsing, queueing and decoding, and aborts when
 * something read does not survive being written again. The entry point parses the message,
 * rebuilds it to compare the payload, passes that through a receive queue and hands what comes out
 * to a switch on the message type. The switch picks the record to read the payload as, and the two
 * round-trip templates do the checking. The queue is made anew for each input, so no message
 * carries over to the next.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/world/match/host_progress_record.h"
#include "game/world/megamix/megamix_messages.h"
#include "network/peer/messages.h"
#include "network/peer/session_messages.h"
#include "scene/arena/matchmake_messages.h"
#include "scene/music_select/battle_deck.h"
#include "scene/music_select/chart_choice.h"

namespace {

using network::P2PMessage;

/// A record read from a peer's payload is written back as it was read: reading what it writes gives it again.
template <typename Record>
void CheckRoundTrip(std::string_view payload) {
    const auto read = platform::FromWire<Record>(payload);
    const std::string written = platform::ToWire(read);
    // The payload itself is not compared, since arbitrary bytes need not be in the form that the
    // writer gives. What was written once must come out the same the second time.
    if (platform::ToWire(platform::FromWire<Record>(written)) != written)
        std::abort();
}

/// The same for a record with a reader and a writer of its own.
template <typename Read, typename Write>
void CheckRoundTrip(std::string_view payload, Read read, Write write) {
    const std::string written = write(read(payload));
    if (write(read(written)) != written)
        std::abort();
}

void ReadPayload(P2PMessage type, std::string_view payload) {
    switch (type) {
        case P2PMessage::MemberAnnouncement:
        case P2PMessage::MemberListEntry: {
            CheckRoundTrip<MemberRecordMessage>(payload);
            // The check above compares bytes only, so a field that is read but never written would
            // slip through: both strings would lack it alike. Comparing the records as values
            // catches that.
            const auto member = platform::FromWire<MemberRecordMessage>(payload);
            if (platform::FromWire<gamedata::PlayerDisplayData>(platform::ToWire(member.record)) != member.record)
                std::abort();
            return;
        }
        case P2PMessage::MemberRecordUpdate: return CheckRoundTrip<network::MemberRecordUpdateMessage>(payload);
        case P2PMessage::PlayMemberRecord: return CheckRoundTrip<gamedata::PlayerDisplayData>(payload);
        case P2PMessage::RecruitmentResult: return CheckRoundTrip<network::RecruitmentResultMessage>(payload);
        case P2PMessage::GroupEntry: return CheckRoundTrip<network::GroupEntryMessage>(payload);
        case P2PMessage::SyncReport: return CheckRoundTrip<network::SyncReportMessage>(payload);
        case P2PMessage::SyncResult: return CheckRoundTrip<network::SyncResultMessage>(payload);
        case P2PMessage::PeerLeft: return CheckRoundTrip<network::PeerLeftMessage>(payload);
        case P2PMessage::PlayRecordReliable:
        case P2PMessage::PlayRecord: return CheckRoundTrip<Game::HostProgressRecord>(payload);
        case P2PMessage::PlayTableReliable:
        case P2PMessage::PlayTable: return CheckRoundTrip<Game::HostProgressTable>(payload);
        case P2PMessage::MusicChoice: return CheckRoundTrip<MusicSelect::ChartChoice>(payload);
        case P2PMessage::MatchMakeStatus:
            CheckRoundTrip<Arena::MatchMakeStatusMessage>(payload);
            (void)Arena::ReadStatusMessage(payload);
            return;
        case P2PMessage::MatchMakeStatusTable: return CheckRoundTrip<Arena::MatchMakeStatusTable>(payload);
        case P2PMessage::ArenaMatchmaking:
            CheckRoundTrip<Arena::RuleChoiceMessage>(payload);
            (void)Arena::ReadRuleChoice(payload);
            return;
        // The deck messages pass a reader and a writer as arguments, which selects the second
        // template.
        case P2PMessage::SubMonitorSelectShort:
            return CheckRoundTrip(payload, MusicSelect::ReadDeckMessage, MusicSelect::WriteDeckMessage);
        case P2PMessage::SubMonitorSelectLong:
            return CheckRoundTrip(payload, MusicSelect::ReadDeckListMessage, MusicSelect::WriteDeckListMessage);
        case P2PMessage::MegamixStateReliable:
        case P2PMessage::MegamixState: return CheckRoundTrip<Game::MegamixScoreMessage>(payload);
        case P2PMessage::MegamixShort: return CheckRoundTrip<Game::MegamixCardMessage>(payload);
        case P2PMessage::MegamixLong: return CheckRoundTrip<Game::MegamixTurnMessage>(payload);
        case P2PMessage::MegamixChat: return CheckRoundTrip<Game::MegamixChatMessage>(payload);
        // Types without a case of their own end here, MusicList and KeepAlive among them, whatever
        // their payload was meant to hold.
        default: return CheckRoundTrip<network::PeerIdMessage>(payload);
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-peer-messages. An input is a message as a peer sends it, its
/// header first; it is taken with the key that it names, as the link takes its own session's messages.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    // Read before anything is checked, and used for its key alone. With a fixed key, hardly an
    // input would get past the parser.
    const auto claimed = platform::FromWire<P2PMessageHeader>(message);
    const auto header = network::ParseMessage(message, claimed.sessionKey);
    // A refused message is an ordinary outcome, not a finding.
    if (!header)
        return 0;
    // Has to stay behind the check of the header: substr throws when the message is shorter than
    // the offset.
    const std::string_view payload = message.substr(P2PMessageHeader::kSize);
    // The view points into a temporary string, which lasts until the end of this condition; kept
    // in a variable, it would dangle.
    if (std::string_view(network::BuildMessage(*header, payload)).substr(P2PMessageHeader::kSize) != payload)
        std::abort();
    (void)header->IsFor(network::kHostPeer);
    (void)header->IsRelayedTo(1);

    CRecvDataManager inbox;
    inbox.Push(header->type, header->sender, payload);
    if (const auto received = inbox.Pop(header->type))
        ReadPayload(header->type, received->payload);
    return 0;
}
