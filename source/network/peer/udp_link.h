#pragma once

#include "host/ulm/net.h"
#include "network/peer/messages.h"

/// Carries a session's frequent messages, one datagram each. Guests send through the host. Main thread only.
class CP2PUdpSystem {
public:
    explicit CP2PUdpSystem(CRecvDataManager& inbox) : m_inbox(inbox) {}

    /// When the socket cannot be opened the link stays closed, and every send fails.
    void Open(network::SessionMode mode, std::uint64_t key, network::PeerId ownPeerId);
    void Close();
    void Update();

    bool SendMessage(network::P2PMessage type, std::string_view payload, network::PeerId destination);

    /// An unset endpoint forgets the member.
    void SetPeerEndpoint(network::PeerId peer, const ZelEndpoint& endpoint);
    network::LinkIdentity& Identity() { return m_identity; }

private:
    bool IsHost() const { return m_identity.ownPeerId == network::kHostPeer; }
    bool SendDirect(std::string_view message, network::PeerId destination);
    void Receive(const ZelDatagram& datagram);

    CRecvDataManager& m_inbox;
    ZelSocket m_socket;
    network::LinkIdentity m_identity;
    std::array<ZelEndpoint, network::kMaxMembers> m_peerEndpoints;
};
