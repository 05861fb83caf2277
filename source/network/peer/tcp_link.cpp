/*
 * Runs the TCP links of a session as a star: guests connect to the host alone, and the host passes
 * on what they send each other. StartAsHost or StartAsGuest sets the mode and key, and Update then
 * drives the states, which accept or connect first and receive afterwards. Messages that parse
 * with the current key go to the inbox shared with the owner, which also takes the keep-alives
 * this class reads back. A connection that is lost or silent for too long ends in ClosePeer, which
 * tells the owner through its callback.
 */
#include "network/peer/tcp_link.h"

#include <algorithm>

#include "network/peer/session_messages.h"
#include "platform/diagnostics/debug_dump.h"

namespace {

/// All three in refreshes of the display.
constexpr int kKeepAlivePeriod = 1200;
// Nine keep-alive periods of 1200 fit into this, so a few lost keep-alives do not end a
// connection. It counts refreshes like the others, despite its name.
constexpr int kFramesUntilLost = 10800;
/// The pause before an attempt grows by this with every retry.
constexpr std::uint32_t kPauseRefreshes = 60;
constexpr std::size_t kLongestMessage = 528;
// Refusals, not counting the first: the fourth refused attempt finds the count at 3 and gives up.
constexpr int kMostRetries = 3;
constexpr std::uint32_t kConnectLimitMs = 30000;

/// The host's connection comes out as kUlmHostConnection.
int ConnectionOf(network::PeerId peer) {
    // Guest 1 is connection 0, guest 2 is connection 1.
    return peer - 1;
}

}  // namespace

// Keeps a reference to the inbox, which therefore has to outlive this object.
CP2PTcpSystem::CP2PTcpSystem(CRecvDataManager& inbox, std::function<void(network::PeerId)> onPeerLeft)
    : m_inbox(inbox), m_onPeerLeft(std::move(onPeerLeft)) {
    m_runner.CountRefreshes();
    Reset();
}

// Closes both the guests' sockets and the connection to a host, whichever role was in use. The
// owner's callback is not called for peers cut off this way.
void CP2PTcpSystem::Reset() {
    ulm_net_tcp_server_close_dstsocket_all(*m_sockets);
    ulm_net_tcp_client_disconnect(*m_sockets);
    m_runner.Start(this, &CP2PTcpSystem::StateIdle);
    m_identity = {};
    m_state = {};
}

void CP2PTcpSystem::Update() {
    m_runner.Update();
}

bool CP2PTcpSystem::Listen() {
    return ulm_net_tcp_server_listen(*m_sockets);
}

void CP2PTcpSystem::Begin(network::SessionMode mode, std::uint64_t key) {
    m_identity.mode = mode;
    m_identity.SetKey(mode, key);
    // Counts the guests of this start only. clientCount is left alone, so guests from an earlier
    // start keep their slots and new ones are numbered after them.
    m_state.newClientCount = 0;
    m_state.refreshesSinceKeepAlive = 0;
    m_state.active = true;
    m_state.linkState = LinkState::Starting;
}

void CP2PTcpSystem::End(LinkState why) {
    Reset();
    // Set after Reset, which would wipe the reason.
    m_state.linkState = why;
}

void CP2PTcpSystem::StartAsHost(network::SessionMode mode, std::uint64_t key) {
    // The host takes one of the kMaxMembers places itself, so kMaxMembers - 1 guests fill the
    // link.
    if (!Listen() || m_state.clientCount + 1 >= network::kMaxMembers)
        return End(LinkState::Error);
    Begin(mode, key);
    m_state.hosting = true;
    m_identity.ownPeerId = network::kHostPeer;
    m_runner.ChangeState(&CP2PTcpSystem::StateAccept);
}

void CP2PTcpSystem::StartAsGuest(network::SessionMode mode, std::uint64_t key, const ZelEndpoint& host) {
    if (!ulm_net_tcp_client_connect_request(*m_sockets, host))
        return End(LinkState::Error);
    Begin(mode, key);
    m_state.hosting = false;
    // Kept for the later attempts, which StateConnect makes by itself.
    m_state.host = host;
    m_runner.ChangeState(&CP2PTcpSystem::StateConnect);
}

void CP2PTcpSystem::StopAccepting() {
    // A change to StateAccept that is still pending counts too; otherwise it would take effect
    // after this call.
    if (m_runner.Is(&CP2PTcpSystem::StateAccept) || m_runner.GetPendingState() == &CP2PTcpSystem::StateAccept)
        m_runner.ChangeState(&CP2PTcpSystem::StateReceive);
}

// Takes in a single guest and then goes over to StateReceive, as it also does on an error or when
// no slot is free. Another guest needs the state to be entered again.
void CP2PTcpSystem::StateAccept() {
    const auto guest = static_cast<network::PeerId>(m_state.clientCount + 1);
    const UlmAccept result =
        guest < network::kMaxMembers ? ulm_net_tcp_server_accept(*m_sockets, ConnectionOf(guest)) : UlmAccept::Error;
    if (result == UlmAccept::Accepted) {
        ++m_state.clientCount;
        ++m_state.newClientCount;
        // The mode is remembered so that DropOnlineGuests can tell who came with the online
        // matching.
        m_state.peers[guest] = {true, m_identity.mode, kFramesUntilLost};
        // ClosePeer may have cleared this when the last connection went.
        m_state.active = true;
    }
    if (result != UlmAccept::Nobody)
        StopAccepting();
    // Guests from an earlier start are served while waiting for the next. The first frame is left
    // out because StateReceive would take it for its own and report the link as connected.
    if (!m_runner.IsFirstFrameOfState())
        StateReceive();
}

void CP2PTcpSystem::StateConnect() {
    // The limit covers all attempts and pauses together, not each attempt.
    const bool outOfTime = m_runner.GetMsInState() > kConnectLimitMs;
    switch (m_runner.GetStep<ConnectStep>()) {
        case ConnectStep::Wait:
            switch (ulm_net_tcp_client_connect_wait(*m_sockets)) {
                case UlmConnect::Connected:
                    // No countdown runs for the host yet; WatchHost or its first keep-alive starts
                    // one.
                    m_state.peers[network::kHostPeer].connected = true;
                    return m_runner.ChangeState(&CP2PTcpSystem::StateReceive);
                case UlmConnect::Refused: return m_runner.ChangeStep(ConnectStep::CountRetry);
                case UlmConnect::Failed: m_runner.ChangeStep(ConnectStep::Pause); break;
                case UlmConnect::Pending: break;
            }
            // Neither a wait that never ends nor attempts that cannot even be made go on past the time limit; only
            // a refused attempt counts as a retry.
            if (outOfTime)
                End(LinkState::GaveUp);
            return;
        case ConnectStep::CountRetry:
            if (m_state.retryCount >= kMostRetries || outOfTime)
                return End(LinkState::GaveUp);
            ++m_state.retryCount;
            return m_runner.ChangeStep(ConnectStep::Pause);
        case ConnectStep::Pause:
            if (m_runner.IsFirstFrameOfStep())
                ulm_net_tcp_server_close_dstsocket_all(*m_sockets);
            // The pause is 60 refreshes while nothing has been refused, 120 after the first
            // refusal and 240 after the third.
            if (m_runner.GetRefreshesInStep() < (m_state.retryCount + 1) * kPauseRefreshes)
                return;
            if (!ulm_net_tcp_client_connect_request(*m_sockets, m_state.host))
                return End(LinkState::Error);
            return m_runner.ChangeStep(ConnectStep::Wait);
    }
}

void CP2PTcpSystem::StateReceive() {
    if (m_runner.IsFirstFrameOfState())
        m_state.linkState = LinkState::Connected;
    for (network::PeerId peer = 0; peer < network::kMaxMembers; ++peer) {
        if (m_state.peers[peer].connected)
            Receive(peer);
    }
    UpdateKeepAlive();
}

// Reads at most one message from the peer per call, hands it to the inbox if it is meant for this
// member and, on the host, passes it on.
void CP2PTcpSystem::Receive(network::PeerId peer) {
    std::string message;
    if (ulm_net_tcp_recvfrom(*m_sockets, ConnectionOf(peer), message, kLongestMessage) == UlmReceive::Lost)
        return ClosePeer(peer);
    const auto header = network::ParseMessage(message, m_identity.Key());
    // On the host, the sender named must be the peer behind the connection, so a guest cannot
    // speak for another. A guest cannot check this, since relayed messages reach it from the host
    // under their first sender's id.
    if (!header || (m_state.hosting && header->sender != peer))
        return;
    if (header->IsFor(m_identity.ownPeerId))
        m_inbox.Push(header->type, header->sender, std::string_view(message).substr(P2PMessageHeader::kSize));
    for (network::PeerId guest = 1; m_state.hosting && guest < network::kMaxMembers; ++guest) {
        // Goes out unchanged, header included, so the receiver sees who sent it.
        if (header->IsRelayedTo(guest))
            SendTo(guest, message);
    }
}

// The host sends a keep-alive on its first frame and every 1200 refreshes, and guests answer it.
// Each one restarts its sender's countdown.
void CP2PTcpSystem::UpdateKeepAlive() {
    const network::PeerId own = m_identity.ownPeerId;
    const int refreshes = m_runner.GetRefreshesOfFrame();
    m_state.refreshesSinceKeepAlive += refreshes;
    if (m_state.hosting && (m_runner.IsFirstFrameOfState() || m_state.refreshesSinceKeepAlive >= kKeepAlivePeriod)) {
        HostSend(network::P2PMessage::KeepAlive, network::PeerIdPayload(own), network::kToEveryMember);
        m_state.refreshesSinceKeepAlive = 0;
    }

    // A keep-alive that names no member holds every countdown for this frame; nobody keeps another member alive.
    const auto heard = m_inbox.Pop(network::P2PMessage::KeepAlive);
    if (heard && heard->As<std::uint16_t>() >= network::kMaxMembers)
        return;
    // The id was checked against kMaxMembers just above, so an equal sender is a valid index too.
    if (heard && heard->As<std::uint16_t>() == heard->sender) {
        if (!m_state.hosting && heard->sender == network::kHostPeer && own != network::kNoPeer)
            SendMessage(network::P2PMessage::KeepAlive, network::PeerIdPayload(own), network::kHostPeer);
        if (m_state.peers[heard->sender].connected)
            m_state.peers[heard->sender].keepAlive = kFramesUntilLost;
    }

    for (network::PeerId peer = 0; peer < network::kMaxMembers; ++peer) {
        std::optional<int>& framesLeft = m_state.peers[peer].keepAlive;
        // Takes off the refreshes this frame lasted, so a cabinet with slow frames does not
        // stretch the limit.
        if (framesLeft && (*framesLeft -= refreshes) <= 0) {
            DebugDumpPrintf("KeepAlive%d", peer);
            ClosePeer(peer);
        }
    }
}

bool CP2PTcpSystem::SendTo(network::PeerId peer, std::string_view message) {
    return peer < network::kMaxMembers && m_state.peers[peer].connected &&
           ulm_net_tcp_sendto(*m_sockets, ConnectionOf(peer), message);
}

// A guest hands every message to the host, whatever its destination; the header tells the host
// where to pass it on. False until the guest is connected and receiving.
bool CP2PTcpSystem::SendMessage(network::P2PMessage type, std::string_view payload, network::PeerId destination) {
    if (m_state.hosting)
        return HostSend(type, payload, destination);
    return m_runner.Is(&CP2PTcpSystem::StateReceive) &&
           SendTo(network::kHostPeer,
                  network::BuildMessage({m_identity.Key(), type, m_identity.ownPeerId, destination}, payload));
}

// Sends to the destination and, if given, to one extra peer, who gets the same message with the
// same header.
bool CP2PTcpSystem::HostSend(network::P2PMessage type, std::string_view payload, network::PeerId destination,
                             network::PeerId extra) {
    if (!m_state.hosting || !(m_runner.Is(&CP2PTcpSystem::StateAccept) || m_runner.Is(&CP2PTcpSystem::StateReceive)))
        return false;
    // A message to every member, while none is connected, goes nowhere: it is not even made.
    const bool anyConnected = std::ranges::any_of(m_state.peers, [](const auto& peer) { return peer.connected; });
    if (destination == network::kToEveryMember && extra == network::kNoPeer && !anyConnected)
        return true;
    const std::string message =
        network::BuildMessage({m_identity.Key(), type, m_identity.ownPeerId, destination}, payload);
    for (network::PeerId peer = 0; peer < network::kMaxMembers; ++peer) {
        const bool isTarget =
            destination == network::kToEveryMember ? m_state.peers[peer].connected : peer == destination;
        // Stops at the first failure. Peers earlier in the order already have the message, so a
        // caller who tries again sends it to them twice.
        if (isTarget && !SendTo(peer, message))
            return false;
    }
    return extra == network::kNoPeer || SendTo(extra, message);
}

// Does nothing for a peer who is not connected, so repeated calls report a departure once.
// clientCount stays as it is: the slot is not given to the next guest.
void CP2PTcpSystem::ClosePeer(network::PeerId peer) {
    if (peer >= network::kMaxMembers || !m_state.peers[peer].connected)
        return;
    if (peer == network::kHostPeer)
        ulm_net_tcp_client_disconnect(*m_sockets);
    else
        ulm_net_tcp_server_close_dstsocket(*m_sockets, ConnectionOf(peer));
    m_state.peers[peer].connected = false;
    m_state.peers[peer].keepAlive.reset();
    m_state.active = HasOpenConnection();
    // Comes last, so that the owner finds the peer already closed when it calls back into the
    // link.
    m_onPeerLeft(peer);
}

void CP2PTcpSystem::DropOnlineGuests() {
    for (network::PeerId guest = 1; m_state.hosting && guest < network::kMaxMembers; ++guest) {
        // Tests how the guest joined and not whether the connection is open, so guests who have
        // already left are taken off the count as well. Clearing the entry keeps them from being
        // taken off twice. The next guest gets slot clientCount + 1, which relies on online guests
        // having come after the local ones.
        if (m_state.peers[guest].joinedIn == network::SessionMode::Online) {
            ClosePeer(guest);
            m_state.peers[guest] = {};
            --m_state.clientCount;
        }
    }
}

void CP2PTcpSystem::WatchHost() {
    if (m_state.peers[network::kHostPeer].connected)
        m_state.peers[network::kHostPeer].keepAlive = kFramesUntilLost;
}

// Sends a sign of life and gives each running countdown its full length again; those not yet
// started stay off.
void CP2PTcpSystem::RefreshKeepAlive() {
    if (!m_state.active || m_identity.ownPeerId == network::kNoPeer)
        return;
    SendMessage(network::P2PMessage::KeepAlive, network::PeerIdPayload(m_identity.ownPeerId),
                m_state.hosting ? network::kToEveryMember : network::kHostPeer);
    for (Peer& peer : m_state.peers) {
        if (peer.keepAlive)
            peer.keepAlive = kFramesUntilLost;
    }
}

bool CP2PTcpSystem::HasOpenConnection() const {
    return std::ranges::any_of(m_state.peers, &Peer::connected);
}
