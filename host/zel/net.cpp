/*
 * Sends and receives datagrams over non-blocking sockets, and can inject faults into what an
 * address receives. Sends go straight to the system, except that a loopback broadcast becomes one
 * send per neighbour. A receive first moves what waits in the system into the socket's delay line
 * and then takes from that line. Faults are kept per receiving address under a lock, and
 * zel_net_bind records the address by which a socket finds its own.
 */
#include "host/zel/net.h"

#include <sys/socket.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <map>
#include <mutex>

#include "host/zel/posix_socket.h"

struct ZelSocketState {
    zel::PosixSocket socket;
    ZelAddress own{};
    zel::DelayLine<ZelDatagram> arrived;
    int arrivals = 0;
};

namespace {

constexpr std::uint8_t kBroadcastHost = 255;

std::mutex g_lock;
std::map<ZelAddress, zel::LineFault> g_faults;

int Send(const ZelSocketState& state, const ZelEndpoint& to, std::string_view bytes) {
    const sockaddr_in address = zel::ToSocketAddress(to);
    const ssize_t sent = sendto(state.socket.Get(), bytes.data(), bytes.size(), 0,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return sent < 0 ? -errno : static_cast<int>(sent);
}

}  // namespace

ZelSocket zel_net_socket() {
    auto state = std::make_shared<ZelSocketState>(ZelSocketState{zel::PosixSocket::Open(SOCK_DGRAM)});
    // A failed open needs no check of its own: setting the option on its invalid descriptor fails
    // as well, and the result is null.
    return state->socket.Enable(SOL_SOCKET, SO_BROADCAST) ? state : nullptr;
}

bool zel_net_bind(const ZelSocket& socket, std::uint16_t port) {
    if (!socket)
        return false;
    socket->own = zel_net_query_info(ZelNetInfo::OwnAddress).value_or(ZelAddress{});
    return socket->socket.Bind(socket->own, port);
}

int zel_net_sendto(const ZelSocket& socket, const ZelEndpoint& to, std::string_view bytes) {
    if (!socket || !to.IsSet())
        return -EINVAL;
    if (!zel::IsLoopback(to.address) || to.address.back() != kBroadcastHost)
        return Send(*socket, to, bytes);
    ZelEndpoint neighbour = to;
    for (neighbour.address.back() = 1; neighbour.address.back() < kBroadcastHost; ++neighbour.address.back())
        Send(*socket, neighbour, bytes);
    return static_cast<int>(bytes.size());
}

std::optional<ZelDatagram> zel_net_recvfrom(const ZelSocket& socket, std::size_t limit) {
    if (!socket)
        return std::nullopt;
    // Goes on until nothing waits or the line is full; what is left then stays queued in the
    // system for a later call. An empty datagram has size 0 and is kept.
    while (!socket->arrived.IsFull()) {
        std::array<char, 2048> buffer;
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t size = recvfrom(socket->socket.Get(), buffer.data(), std::min(limit, buffer.size()), 0,
                                      reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 0)
            break;
        const int dropEvery = zel::GetLineFault(socket->own).dropEvery;
        // With `dropEvery` at 3 the counter goes 1, 2, 0 and the third datagram is lost; at 1 all
        // are.
        if (dropEvery > 0 && (socket->arrivals = (socket->arrivals + 1) % dropEvery) == 0)
            continue;
        socket->arrived.Put(socket->own, {{std::bit_cast<ZelAddress>(from.sin_addr), ntohs(from.sin_port)},
                                          std::string(buffer.data(), size)});
    }
    return socket->arrived.Take();
}

namespace zel {

void SetLineFault(const ZelAddress& receiver, LineFault fault) {
    const std::scoped_lock lock(g_lock);
    g_faults[receiver] = fault;
}

// An address without an entry gets the default fault, which neither delays nor drops.
LineFault GetLineFault(const ZelAddress& receiver) {
    const std::scoped_lock lock(g_lock);
    const auto found = g_faults.find(receiver);
    return found == g_faults.end() ? LineFault{} : found->second;
}

sockaddr_in ToSocketAddress(const ZelEndpoint& endpoint) {
    // The address bytes are in network order already and are copied as they stand; only the port
    // is converted.
    return {
        .sin_family = AF_INET, .sin_port = htons(endpoint.port), .sin_addr = std::bit_cast<in_addr>(endpoint.address)};
}

PosixSocket::~PosixSocket() {
    if (m_descriptor >= 0)
        close(m_descriptor);
}

PosixSocket PosixSocket::Open(int type) {
    // The receive loop relies on SOCK_NONBLOCK: it ends when a read fails for want of data, where
    // a blocking socket would hang.
    return PosixSocket(socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

bool PosixSocket::Enable(int level, int option) const {
    const int on = 1;
    return setsockopt(m_descriptor, level, option, &on, sizeof on) == 0;
}

bool PosixSocket::Bind(const ZelAddress& own, std::uint16_t port) const {
    // A loopback cabinet binds to its own address, so that several on one machine can use the same
    // port. Others bind to all addresses, as a socket bound to a single one would miss broadcasts
    // on Linux.
    const sockaddr_in address = ToSocketAddress({IsLoopback(own) ? own : ZelAddress{}, port});
    return bind(m_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace zel
