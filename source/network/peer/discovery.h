#pragma once

#include "network/peer/udp_comm.h"

namespace network {

/// In an online entry the same values are the claim: whichever the service decides, host, or join only.
enum class MatchingRole : std::uint8_t { Undecided = 0, Host = 1, Guest = 2 };

/// Only cabinets of one version match. The service may change it.
std::uint8_t GetMatchingVersion();
void SetMatchingVersion(std::uint8_t version);

}  // namespace network

/// Lets the cabinets of a shop agree on a host: each announces itself, and the lowest address hosts.
class CMatchingSystem {
public:
    ~CMatchingSystem() { Stop(); }

    bool StartLanDiscovery(std::uint8_t group, std::uint8_t kind, std::uint16_t ownTcpPort);
    void Stop();
    /// Once a frame, with the display's refreshes that it stands for.
    void Update(int refreshes);

    bool IsRunning() const { return m_comm.IsOpen(); }
    network::MatchingRole GetRole() const { return m_role; }
    /// The host's address and TCP port, once there is a role.
    ZelEndpoint GetHost() const;

private:
    /// What cabinets must have in common to match.
    struct Terms {
        std::uint8_t cabinetType, version, group, kind;
        bool operator==(const Terms&) const = default;
        void Fields(auto& wire) { wire(cabinetType, version, group, kind); }
    };
    struct HostReply;
    struct Announcement;

    Terms OwnTerms() const;
    void OnDiscoveryAnnounce(const ZelEndpoint& sender, std::string_view payload);
    void OnDiscoveryHostReply(const ZelEndpoint& sender, std::string_view payload);

    UDPComm m_comm;
    ZelEndpoint m_broadcastEndpoint;
    network::MatchingRole m_role = network::MatchingRole::Undecided;
    int m_discoveryCountdown = 0;
    int m_announceCountdown = 0;
    std::uint8_t m_group = 0;
    std::uint8_t m_kind = 0;
    std::uint16_t m_ownTcpPort = 0;
    ZelEndpoint m_hostEndpoint;
    std::uint16_t m_hostTcpPort = 0;
};
