// The start synchronisation. Each guest measures its round trip to the host; then everybody waits for as long as
// the results take to reach the farthest guest. Round trips, waits and the limit are counted in refreshes of the
// display, so that members whose frames come at different paces still leave together.

#include "host/zel/log.h"
#include "network/peer/network_system.h"
#include "network/peer/session_messages.h"

namespace {

constexpr const char* kLogCategory = "CNetworkSystem";

// The host takes all the steps in this order. A guest goes from Ping straight to Report, then to
// Result and Wait.
enum class SyncStep { Ping, AnswerPings, Report, Result, Wait };

/// The host's steps follow each other in order.
SyncStep NextHostStep(SyncStep step) {
    switch (step) {
        case SyncStep::Ping: return SyncStep::AnswerPings;
        case SyncStep::AnswerPings: return SyncStep::Report;
        case SyncStep::Report: return SyncStep::Result;
        case SyncStep::Result:
        case SyncStep::Wait: break;
    }
    return SyncStep::Wait;
}

// Slots without a report hold 0, and a negative report cannot pull the result below that.
int LongestOf(const network::SyncResultMessage& roundTrips) {
    return std::max<int>(std::ranges::max(roundTrips), 0);
}

// Looks at the members as they are now, so a guest who leaves during the synchronisation no longer
// holds it up. With no guests it is true at once.
bool HasEveryGuest(const CBaseMatchingInfo& matching, std::bitset<network::kMaxMembers> heard) {
    for (network::PeerId guest = 1; guest < network::kMaxMembers; ++guest) {
        if (matching.IsMemberJoined(guest) && !heard[guest])
            return false;
    }
    return true;
}

/// The peer id that a message begins with, when that is really its sender's.
network::PeerId SenderOf(const std::optional<RecvData>& data) {
    return data && data->sender < network::kMaxMembers && data->As<std::uint16_t>() == data->sender ? data->sender
                                                                                                    : network::kNoPeer;
}

// SyncAsHost reads the message after this test alone, so kNoPeer, which SenderOf gives for a
// missing message, has to stay outside the member range.
bool IsGuest(network::PeerId peer) {
    return peer != network::kHostPeer && peer < network::kMaxMembers;
}

}  // namespace

void CNetworkSystem::StartSync(int timeoutRefreshes) {
    if (!IsSessionActive() || !m_tcp.IsActive() || !m_session.current)
        return;
    // Replacing the whole struct also clears the pings and round trips of an earlier
    // synchronisation.
    m_sync = {.done = false, .timeout = timeoutRefreshes};
    m_runner.ChangeState(&CNetworkSystem::StateSync);
}

// Also true once the session or the link is gone, so that a caller polling it does not wait for
// members who cannot answer.
bool CNetworkSystem::IsSyncDone() const {
    return !IsSessionActive() || !m_tcp.IsActive() || m_sync.done;
}

void CNetworkSystem::EndSync() {
    m_sync.done = true;
    m_runner.ChangeState(&CNetworkSystem::StateIdle);
}

// Handles the time limit and the final wait for both roles; the other steps belong to the host's
// or the guest's function.
void CNetworkSystem::StateSync() {
    if (!m_tcp.IsActive() || !m_session.current || !IsSessionActive())
        return EndSync();
    if (m_sync.timeout >= 0 && std::cmp_greater(m_runner.GetRefreshesInState(), m_sync.timeout)) {
        zel_log_info(kLogCategory, "the start sync ran out after %d refreshes: the session ends", m_sync.timeout);
        // With an online session on top of a local one, only the online one is finished here.
        if (m_onlineActive)
            FinishOnlineMatching();
        else
            FinishLocalMatching();
        return EndSync();
    }

    if (m_runner.GetStep<SyncStep>() == SyncStep::Wait) {
        // A wait of 0 or less ends on the first frame of the step. The comparison takes the signs
        // into account, so a negative wait is not read as a huge one.
        if (std::cmp_greater_equal(m_runner.GetRefreshesInStep(), m_sync.wait))
            EndSync();
    } else if (m_session.current->isHost) {
        SyncAsHost(*m_session.current);
    } else {
        SyncAsGuest(*m_session.current);
    }
}

// Tries each step again every frame until it is done, and takes at most one message from the inbox
// per frame.
void CNetworkSystem::SyncAsHost(const CBaseMatchingInfo& matching) {
    const std::string ping = network::PeerIdPayload(matching.peerId);
    bool stepDone = false;
    switch (m_runner.GetStep<SyncStep>()) {
        case SyncStep::Ping: stepDone = SendToAll(network::P2PMessage::SyncPing, ping); break;
        case SyncStep::AnswerPings:
            if (const network::PeerId guest = SenderOf(m_inbox.Pop(network::P2PMessage::SyncPing)); IsGuest(guest)) {
                m_sync.acked.set(guest);
                // This second ping is the answer that ends the guest's measurement.
                Send(network::P2PMessage::SyncPing, ping, guest);
            }
            stepDone = HasEveryGuest(matching, m_sync.acked);
            break;
        case SyncStep::Report:
            if (const auto report = m_inbox.Pop(network::P2PMessage::SyncReport); IsGuest(SenderOf(report))) {
                m_sync.answered.set(report->sender);
                m_sync.roundTrips[report->sender] = report->As<network::SyncReportMessage>().roundTrip;
            }
            stepDone = HasEveryGuest(matching, m_sync.answered);
            break;
        case SyncStep::Result:
        case SyncStep::Wait:
            // Half the longest round trip is about the time the result needs to reach the farthest
            // guest. With round trips of 12 and 8 the host waits 6 refreshes.
            m_sync.wait = LongestOf(m_sync.roundTrips) / 2;
            stepDone = SendToAll(network::P2PMessage::SyncResult, platform::ToWire(m_sync.roundTrips));
    }
    if (stepDone)
        m_runner.ChangeStep(NextHostStep(m_runner.GetStep<SyncStep>()));
}

void CNetworkSystem::SyncAsGuest(const CBaseMatchingInfo& matching) {
    const auto hostPinged = [this] {
        return SenderOf(m_inbox.Pop(network::P2PMessage::SyncPing)) == network::kHostPeer;
    };
    switch (m_runner.GetStep<SyncStep>()) {
        case SyncStep::Ping:
            // Sending this ping starts the clock: the refreshes counted in the Report step, up to
            // the host's next ping, are the round trip.
            if (hostPinged() && SendToFirstPeer(network::P2PMessage::SyncPing, network::PeerIdPayload(matching.peerId)))
                m_runner.ChangeStep(SyncStep::Report);
            return;
        case SyncStep::Report:
            if (!hostPinged())
                return;
            m_sync.stamp = static_cast<int>(m_runner.GetRefreshesInStep());
            if (SendToFirstPeer(network::P2PMessage::SyncReport,
                                platform::ToWire(network::SyncReportMessage{matching.peerId,
                                                                            static_cast<std::int16_t>(m_sync.stamp)})))
                m_runner.ChangeStep(SyncStep::Result);
            return;
        case SyncStep::AnswerPings:
        case SyncStep::Result:
        case SyncStep::Wait:
            if (const auto result = m_inbox.Pop(network::P2PMessage::SyncResult);
                result && result->sender == network::kHostPeer) {
                // The result took about half of this guest's own round trip to arrive, so that
                // part is taken off. With a longest of 12, the guest at 12 gets it after 6 and
                // waits 0, while the guest at 8 gets it after 4 and waits 2; both leave at 6, as
                // the host does.
                m_sync.wait = (LongestOf(result->As<network::SyncResultMessage>()) - m_sync.stamp) / 2;
                m_runner.ChangeStep(SyncStep::Wait);
            }
    }
}
