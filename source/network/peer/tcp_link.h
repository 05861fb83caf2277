#pragma once

#include <functional>

#include "host/ulm/net.h"
#include "network/peer/messages.h"
#include "platform/state_machine.h"

/// Carries a session's reliable messages. The host accepts up to three guests and relays between them; a guest has
/// one connection, to the host. A member that falls silent is dropped. Its frames count the display's refreshes, so
/// that keep-alives go out, a silent member is given up and a connect pauses in the same time however slowly the
/// frames come. Main thread only.
class CP2PTcpSystem {
public:
    enum class LinkState { Idle = 0, Starting = 1, Connected = 2, GaveUp = 3, Error = 4 };

    CP2PTcpSystem(CRecvDataManager& inbox, std::function<void(network::PeerId)> onPeerLeft);

    /// Closes every socket.
    void Reset();
    void Update();

    bool Listen();
    /// Accepts one more guest.
    void StartAsHost(network::SessionMode mode, std::uint64_t key);
    void StartAsGuest(network::SessionMode mode, std::uint64_t key, const ZelEndpoint& host);
    void StopAccepting();

    bool SendMessage(network::P2PMessage type, std::string_view payload, network::PeerId destination);
    /// `extra` names the guest whose connection a message for kToThisConnection takes.
    bool HostSend(network::P2PMessage type, std::string_view payload, network::PeerId destination,
                  network::PeerId extra = network::kNoPeer);

    void ClosePeer(network::PeerId peer);
    /// Closes the guests that joined online, and frees their peer ids.
    void DropOnlineGuests();
    /// On a guest, from the end of recruitment on.
    void WatchHost();
    /// For scenes, before and after a long load.
    void RefreshKeepAlive();

    network::LinkIdentity& Identity() { return m_identity; }
    LinkState GetLinkState() const { return m_state.linkState; }
    /// What the last update stands for in refreshes of the display: one at least, and every refresh that it missed.
    int GetRefreshesOfFrame() const { return m_runner.GetRefreshesOfFrame(); }
    bool IsHosting() const { return m_state.hosting; }
    /// Started, and not yet out of connections.
    bool IsActive() const { return m_state.active; }
    bool HasOpenConnection() const;
    int GetClientCount() const { return m_state.clientCount; }
    int GetNewClientCount() const { return m_state.newClientCount; }

private:
    enum class ConnectStep { Wait, CountRetry, Pause };

    struct Peer {
        bool connected = false;
        network::SessionMode joinedIn = network::SessionMode::None;
        std::optional<int> keepAlive;  ///< Refreshes until it counts as lost.
    };

    struct State {
        LinkState linkState = LinkState::Idle;
        bool hosting = false;
        bool active = false;
        int clientCount = 0;
        int newClientCount = 0;
        int retryCount = 0;
        ZelEndpoint host;
        std::array<Peer, network::kMaxMembers> peers;
        /// Since the host's last keep-alive, or since it began to accept.
        int refreshesSinceKeepAlive = 0;
    };

    void StateIdle() {}
    void StateAccept();
    void StateConnect();
    void StateReceive();

    void Begin(network::SessionMode mode, std::uint64_t key);
    void End(LinkState why);
    void Receive(network::PeerId peer);
    void UpdateKeepAlive();
    bool SendTo(network::PeerId peer, std::string_view message);

    CRecvDataManager& m_inbox;
    std::function<void(network::PeerId)> m_onPeerLeft;
    UlmTcp m_sockets = ulm_net_tcp_initialize();
    StateFuncRunner<CP2PTcpSystem> m_runner;
    network::LinkIdentity m_identity;
    State m_state;
};
