#pragma once

#include <compare>
#include <memory>
#include <span>
#include <string>

#include "host/zel/net_info.h"
#include "host/zel/time.h"

// Datagram sockets. None of the calls blocks. On loopback a broadcast reaches the cabinets whose addresses differ
// from the sender's in the last byte only.

struct ZelEndpoint {
    ZelAddress address{};
    std::uint16_t port = 0;

    bool IsSet() const { return address != ZelAddress{}; }
    bool operator==(const ZelEndpoint&) const = default;
};

struct ZelDatagram {
    ZelEndpoint sender;
    std::string bytes;
};

struct ZelSocketState;
using ZelSocket = std::shared_ptr<ZelSocketState>;

/// A socket that may broadcast; null on failure. It closes with its last reference.
ZelSocket zel_net_socket();
/// Binds to this port of the cabinet.
bool zel_net_bind(const ZelSocket& socket, std::uint16_t port);
/// The number of bytes sent, or a negative error.
int zel_net_sendto(const ZelSocket& socket, const ZelEndpoint& to, std::string_view bytes);
/// The next datagram, cut to `limit` bytes; nothing when none waits.
std::optional<ZelDatagram> zel_net_recvfrom(const ZelSocket& socket, std::size_t limit);

namespace zel {

/// A fault to inject into all that one address receives.
struct LineFault {
    Duration delay{};
    int dropEvery = 0;  ///< Every so-manyth datagram is lost; 0 for none.
};

void SetLineFault(const ZelAddress& receiver, LineFault fault);
LineFault GetLineFault(const ZelAddress& receiver);

}  // namespace zel
