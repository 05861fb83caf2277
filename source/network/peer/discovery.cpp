/*
 * Settles over UDP which cabinet hosts. StartLanDiscovery registers the packet handlers and sets
 * the countdowns; Update then announces the cabinet and makes it host when m_discoveryCountdown
 * runs out. Meanwhile an announcement from a lower endpoint restarts that countdown, and a host's
 * reply makes the cabinet a guest.
 */
#include "network/peer/discovery.h"

#include <atomic>

#include "platform/config.h"
#include "platform/wire.h"

namespace {

enum PacketId : std::uint8_t { kIgnored = 0, kAnnouncement = 1, kHostReply = 2 };

/// Both in refreshes of the display, so that a cabinet whose frames come slowly announces itself as often.
constexpr int kRefreshesUntilHosting = 270;
// At one refresh an update, the announcements go out in updates 1, 121 and 241, and hosting begins
// in update 271.
constexpr int kAnnouncePeriod = 120;
constexpr std::uint8_t kNewerCabinet = 2;
constexpr std::uint8_t kOlderCabinet = 3;

std::atomic<std::uint8_t> g_matchingVersion = 82;

/// By their bytes: the address, then the port's low and high byte.
bool IsBelow(const ZelEndpoint& a, const ZelEndpoint& b) {
    // The low byte of the port weighs more than the high one, so port 0x0201 is below 0x0102.
    return std::tuple(a.address, a.port & 0xFF, a.port >> 8) < std::tuple(b.address, b.port & 0xFF, b.port >> 8);
}

template <typename Packet>
std::optional<Packet> Parse(std::string_view payload) {
    const auto packet = platform::FromWire<Packet>(payload);
    // The packet is written back to compare lengths, so a payload that is too short or too long is
    // turned down.
    return platform::ToWire(packet).size() == payload.size() ? std::optional(packet) : std::nullopt;
}

}  // namespace

struct CMatchingSystem::HostReply {
    Terms terms;
    std::uint16_t tcpPort;
    void Fields(auto& wire) { wire(terms, tcpPort); }
};

struct CMatchingSystem::Announcement {
    bool isGuest;
    Terms terms;
    std::uint16_t tcpPort;
    // The order here is the order on the wire, so sender and receiver must agree on it.
    void Fields(auto& wire) { wire(isGuest, terms, tcpPort); }
};

namespace network {

std::uint8_t GetMatchingVersion() {
    return g_matchingVersion;
}

void SetMatchingVersion(std::uint8_t version) {
    g_matchingVersion = version;
}

}  // namespace network

bool CMatchingSystem::StartLanDiscovery(std::uint8_t group, std::uint8_t kind, std::uint16_t ownTcpPort) {
    Stop();
    if (!m_comm.Init())
        return false;
    const auto broadcast = zel_net_query_info(ZelNetInfo::BroadcastAddress);
    if (!broadcast) {
        // The socket is open by now, so it is closed again before the failure is reported.
        Stop();
        return false;
    }
    m_comm.Register(kIgnored, [](const ZelEndpoint&, std::string_view) {});
    // The handlers hold this object's address, so it must stay in place while discovery runs.
    m_comm.Register(kAnnouncement, std::bind_front(&CMatchingSystem::OnDiscoveryAnnounce, this));
    m_comm.Register(kHostReply, std::bind_front(&CMatchingSystem::OnDiscoveryHostReply, this));
    m_broadcastEndpoint = {*broadcast, UDPComm::kPort};
    m_discoveryCountdown = kRefreshesUntilHosting;
    // Zero lets the first Update announce at once.
    m_announceCountdown = 0;
    m_group = group;
    m_kind = kind;
    m_ownTcpPort = ownTcpPort;
    return true;
}

void CMatchingSystem::Stop() {
    m_role = network::MatchingRole::Undecided;
    if (IsRunning())
        m_comm.Finish();
}

void CMatchingSystem::Update(int refreshes) {
    if (!IsRunning())
        return;
    m_comm.Poll();
    // Polling goes on after the role is settled, since a host still has to answer newcomers; only
    // the announcing ends.
    if (m_role != network::MatchingRole::Undecided)
        return;
    if (m_discoveryCountdown <= 0) {
        m_role = network::MatchingRole::Host;
        return;
    }
    m_discoveryCountdown -= refreshes;
    if (m_announceCountdown <= 0) {
        m_comm.SendTo(m_broadcastEndpoint, kAnnouncement,
                      platform::ToWire(Announcement{false, OwnTerms(), m_ownTcpPort}));
        m_announceCountdown = kAnnouncePeriod;
    }
    m_announceCountdown -= refreshes;
}

ZelEndpoint CMatchingSystem::GetHost() const {
    if (m_role == network::MatchingRole::Host)
        return {m_comm.GetOwnEndpoint().address, m_ownTcpPort};
    // The host's address comes from its packet's sender, but the port from the reply, as the
    // sender's own port is the UDP one.
    return {m_hostEndpoint.address, m_hostTcpPort};
}

CMatchingSystem::Terms CMatchingSystem::OwnTerms() const {
    return {IsAppModeWLK() ? kNewerCabinet : kOlderCabinet, network::GetMatchingVersion(), m_group, m_kind};
}

void CMatchingSystem::OnDiscoveryAnnounce(const ZelEndpoint& sender, std::string_view payload) {
    const auto announcement = Parse<Announcement>(payload);
    // A broadcast can come back to its sender, so the cabinet's own packets are dropped, as are
    // those with other terms.
    if (!announcement || sender == m_comm.GetOwnEndpoint() || announcement->terms != OwnTerms())
        return;
    // A host answers everyone with its terms. An undecided cabinet waits anew for a lower one:
    // with 100 refreshes left it goes back to 270, so the lowest gets to host first.
    if (m_role == network::MatchingRole::Host)
        m_comm.SendTo(sender, kHostReply, platform::ToWire(HostReply{OwnTerms(), m_ownTcpPort}));
    else if (!announcement->isGuest && IsBelow(sender, m_comm.GetOwnEndpoint()))
        m_discoveryCountdown = kRefreshesUntilHosting;
}

void CMatchingSystem::OnDiscoveryHostReply(const ZelEndpoint& sender, std::string_view payload) {
    const auto reply = Parse<HostReply>(payload);
    // A host ignores replies, and a guest changes only to a lower host: with a host ending in 5, a
    // reply from 3 is taken and one from 8 is not.
    if (!reply || sender == m_comm.GetOwnEndpoint() || reply->terms != OwnTerms() ||
        m_role == network::MatchingRole::Host ||
        (m_role == network::MatchingRole::Guest && IsBelow(m_hostEndpoint, sender)))
        return;
    m_role = network::MatchingRole::Guest;
    m_hostEndpoint = sender;
    m_hostTcpPort = reply->tcpPort;
}
