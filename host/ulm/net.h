#pragma once

#include "host/zel/net.h"

// The sockets over which cabinets play together. None of the calls blocks; all belong to the main thread.

inline constexpr std::uint16_t kUlmDefaultPort = 5700;

struct UlmNetProperty {
    ZelEndpoint local;
    ZelEndpoint global;  ///< As seen from other shops; here the same.
    ZelAddress netmask{};
};

/// The cabinet's addresses, as they were last read; nothing without a network.
std::optional<UlmNetProperty> ulm_net_property_get();
void ulm_reget_net_property();

/// The listening socket and the connections of one cabinet. They keep the boundaries of messages.
struct UlmTcpState;
using UlmTcp = std::shared_ptr<UlmTcpState>;

/// A guest's connection to its host. A host's connections are numbered from 0 as they are accepted.
inline constexpr int kUlmHostConnection = -1;

enum class UlmAccept { Error = -1, Nobody = 0, Accepted = 1 };
enum class UlmConnect {
    Connected = 0,
    Failed = 1,  ///< The attempt could not be made.
    Pending = 2,
    Refused = 3,  ///< It was made, and the host did not take it.
};
enum class UlmReceive { Lost = -2, Nothing = 0, Message = 1 };

UlmTcp ulm_net_tcp_initialize();
bool ulm_net_tcp_server_listen(UlmTcpState& tcp);
UlmAccept ulm_net_tcp_server_accept(UlmTcpState& tcp, int connection);
void ulm_net_tcp_server_close_dstsocket(UlmTcpState& tcp, int connection);
/// Closes the accepted connections and the listening socket.
void ulm_net_tcp_server_close_dstsocket_all(UlmTcpState& tcp);

/// False when the attempt could not be made.
bool ulm_net_tcp_client_connect_request(UlmTcpState& tcp, const ZelEndpoint& host);
UlmConnect ulm_net_tcp_client_connect_wait(UlmTcpState& tcp);
void ulm_net_tcp_client_disconnect(UlmTcpState& tcp);

/// Fails, and loses the connection, when the peer has left too much unread.
bool ulm_net_tcp_sendto(UlmTcpState& tcp, int connection, std::string_view message);

namespace ulm {
/// For tests: while silent, every message sent on a link is dropped as if sent, and the links stay open.
void SilencePeerLinks(bool silent);
}  // namespace ulm
/// A message longer than `limit` loses the connection.
UlmReceive ulm_net_tcp_recvfrom(UlmTcpState& tcp, int connection, std::string& message, std::size_t limit);

/// A datagram socket on the cabinet's port; null on failure.
ZelSocket ulm_net_udp_open();
bool ulm_net_udp_sendto(const ZelSocket& socket, const ZelEndpoint& to, std::string_view datagram);
std::optional<ZelDatagram> ulm_net_udp_recvfrom(const ZelSocket& socket, std::size_t limit);
