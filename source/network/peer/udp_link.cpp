/*
 * Passes a session's datagrams through the host: a guest sends everything to the host's endpoint,
 * and the host delivers to the guests. Update reads what has arrived, and Receive checks it, puts
 * messages meant for this member into the inbox and, on the host, relays the others. Endpoints
 * come from SetPeerEndpoint, and both the sender check and the sending depend on them.
 */
#include "network/peer/udp_link.h"

namespace {

constexpr std::size_t kLongestDatagram = 272;
constexpr int kMostDatagramsPerUpdate = 128;

}  // namespace

void CP2PUdpSystem::Open(network::SessionMode mode, std::uint64_t key, network::PeerId ownPeerId) {
    // An open socket is reused, so a second Open only replaces the identity.
    if (!m_socket && !(m_socket = ulm_net_udp_open()))
        return;
    m_identity.mode = mode;
    m_identity.SetKey(mode, key);
    m_identity.ownPeerId = ownPeerId;
}

void CP2PUdpSystem::Close() {
    m_socket.reset();
    m_identity = {};
    m_peerEndpoints = {};
}

void CP2PUdpSystem::SetPeerEndpoint(network::PeerId peer, const ZelEndpoint& endpoint) {
    if (peer < network::kMaxMembers)
        m_peerEndpoints[peer] = endpoint;
}

void CP2PUdpSystem::Update() {
    for (int count = 0; count < kMostDatagramsPerUpdate; ++count) {
        const auto datagram = ulm_net_udp_recvfrom(m_socket, kLongestDatagram);
        if (!datagram)
            return;
        Receive(*datagram);
    }
}

void CP2PUdpSystem::Receive(const ZelDatagram& datagram) {
    const auto header = network::ParseMessage(datagram.bytes, m_identity.Key());
    // The sender indexes the endpoint table below, so its range is settled here. A member's own
    // messages are dropped.
    if (!header || header->sender >= network::kMaxMembers || header->sender == m_identity.ownPeerId)
        return;
    // The key is only the host's address, so it proves nothing.
    const ZelEndpoint& expected = m_peerEndpoints[IsHost() ? header->sender : network::kHostPeer];
    // On a guest the expected address is the host's even when the header names another guest,
    // because relayed bytes are passed on unchanged.
    if (!expected.IsSet() || datagram.sender.address != expected.address)
        return;

    if (header->IsFor(m_identity.ownPeerId))
        m_inbox.Push(header->type, header->sender, std::string_view(datagram.bytes).substr(P2PMessageHeader::kSize));
    for (network::PeerId guest = 1; IsHost() && guest < network::kMaxMembers; ++guest) {
        if (header->IsRelayedTo(guest))
            SendDirect(datagram.bytes, guest);
    }
}

bool CP2PUdpSystem::SendMessage(network::P2PMessage type, std::string_view payload, network::PeerId destination) {
    const std::string message =
        network::BuildMessage({m_identity.Key(), type, m_identity.ownPeerId, destination}, payload);
    // The header keeps the real destination; only the endpoint is switched to the host's.
    return m_socket && SendDirect(message, IsHost() ? destination : network::kHostPeer);
}

bool CP2PUdpSystem::SendDirect(std::string_view message, network::PeerId destination) {
    bool allSent = true;
    for (network::PeerId peer = 0; peer < network::kMaxMembers; ++peer) {
        const ZelEndpoint& endpoint = m_peerEndpoints[peer];
        if (destination == network::kToEveryMember ? peer != network::kHostPeer && endpoint.IsSet()
                                                   : peer == destination)
            allSent &= ulm_net_udp_sendto(m_socket, endpoint, message);
    }
    return allSent;
}
