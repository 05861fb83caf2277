/*
 * Carries messages between cabinets over TCP, and datagrams over UDP through the zel calls. A
 * UlmTcpState holds one listener and a map of connections, in which a guest's link to its host has
 * the key -1 beside the numbers of accepted guests. Outgoing messages gather in a connection's
 * buffer and go out as the socket takes them, on later sends and receives too, so a link must be
 * polled regularly. Incoming bytes are cut into messages, which pass through a delay line to the
 * caller. The cabinet's own addresses are cached apart from this, under a lock.
 */
#include "host/ulm/net.h"

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>

#include "host/zel/posix_socket.h"

namespace {

/// On the stream each message follows its length, low byte first.
constexpr std::size_t kLengthSize = 2;
constexpr std::size_t kMostUnsent = 1 << 20;
constexpr int kBacklog = 4;

std::mutex g_lock;
std::optional<UlmNetProperty> g_property;
std::atomic<bool> g_silent = false;

ZelAddress OwnAddress() {
    return zel_net_query_info(ZelNetInfo::OwnAddress).value_or(ZelAddress{});
}

class Connection {
public:
    Connection(zel::PosixSocket socket, const ZelAddress& own) : m_socket(std::move(socket)), m_own(own) {
        // Sends small messages at once instead of letting TCP hold them back to join them with
        // later ones.
        m_socket.Enable(IPPROTO_TCP, TCP_NODELAY);
    }

    UlmConnect Progress() const {
        pollfd request{.fd = m_socket.Get(), .events = POLLOUT};
        // A timeout of 0 makes this a mere look. POLLERR and POLLHUP are reported without being
        // asked for, and may come together with POLLOUT, so they are tested before the connection
        // counts as made.
        if (poll(&request, 1, 0) <= 0)
            return UlmConnect::Pending;
        return request.revents & (POLLERR | POLLHUP) ? UlmConnect::Refused : UlmConnect::Connected;
    }

    bool Send(std::string_view message) {
        // The backlog is measured before the message is added, so it may pass the limit by one
        // message; the next send then loses the connection. True means that the message was
        // queued, not that the peer has it.
        m_lost |= m_unsent.size() > kMostUnsent;
        if (m_lost)
            return false;
        // A message of 300 bytes is preceded by 0x2C, 0x01, as 44 + 256 = 300. Two bytes can state
        // a length up to 65535.
        m_unsent += {static_cast<char>(message.size()), static_cast<char>(message.size() >> 8)};
        m_unsent += message;
        Flush();
        return !m_lost;
    }

    UlmReceive Receive(std::string& message, std::size_t limit) {
        // Lets a caller that only receives still push out what an earlier send left over.
        Flush();
        // Messages already buffered are cut before the socket is read again. Once the delay line
        // is full, the rest stays buffered here or in the socket until a later call.
        while (!m_messages.IsFull() && (CutMessage(limit) || ReadMore())) {
        }
        if (auto next = m_messages.Take()) {
            message = std::move(*next);
            return UlmReceive::Message;
        }
        // The loss is told after the line has been emptied, so messages that came before the break
        // still reach the caller.
        return m_lost && m_messages.IsEmpty() ? UlmReceive::Lost : UlmReceive::Nothing;
    }

private:
    static bool MayTryAgain() { return errno == EAGAIN || errno == EINTR; }

    void Flush() {
        if (m_unsent.empty())
            return;
        // The socket may take just a part, and the remainder keeps its order at the front of the
        // buffer. MSG_NOSIGNAL turns a broken connection into an error here instead of a SIGPIPE,
        // which would by default end the process.
        const ssize_t sent = send(m_socket.Get(), m_unsent.data(), m_unsent.size(), MSG_NOSIGNAL);
        if (sent > 0)
            m_unsent.erase(0, sent);
        else
            m_lost |= !MayTryAgain();
    }

    bool ReadMore() {
        char buffer[4096];
        const ssize_t size = recv(m_socket.Get(), buffer, sizeof buffer, 0);
        if (size <= 0) {
            // A size of 0 means that the peer has closed its side. It is tested first because
            // errno says nothing in that case.
            m_lost |= size == 0 || !MayTryAgain();
            return false;
        }
        m_unread.append(buffer, size);
        return true;
    }

    bool CutMessage(std::size_t limit) {
        if (m_unread.size() < kLengthSize)
            return false;
        // The casts keep bytes from 0x80 up from being widened as negative numbers.
        const std::size_t size = static_cast<std::uint8_t>(m_unread[0]) | static_cast<std::uint8_t>(m_unread[1]) << 8;
        // Judged as soon as the length is there, before the body is collected. Clearing the buffer
        // makes the next check return false, so no part of the message is handed on.
        if (size > limit) {
            m_socket = {};
            m_unread.clear();
            m_lost = true;
        }
        if (m_unread.size() < kLengthSize + size)
            return false;
        m_messages.Put(m_own, m_unread.substr(kLengthSize, size));
        m_unread.erase(0, kLengthSize + size);
        return true;
    }

    zel::PosixSocket m_socket;
    ZelAddress m_own;
    std::string m_unsent;
    std::string m_unread;
    zel::DelayLine<std::string> m_messages;
    // Once set it stays set; a new attempt needs a new Connection.
    bool m_lost = false;
};

}  // namespace

struct UlmTcpState {
    zel::PosixSocket listener;
    std::map<int, Connection> connections;

    Connection* Find(int connection) {
        const auto found = connections.find(connection);
        return found == connections.end() ? nullptr : &found->second;
    }
};

std::optional<UlmNetProperty> ulm_net_property_get() {
    std::unique_lock lock(g_lock);
    if (!g_property || (zel::IsClockStepped() && g_property->local.address != OwnAddress())) {
        // ulm_reget_net_property takes the same lock, which is not recursive, so holding it across
        // the call would deadlock.
        lock.unlock();
        ulm_reget_net_property();
        lock.lock();
    }
    return g_property;
}

void ulm_reget_net_property() {
    const ZelEndpoint own = {OwnAddress(), kUlmDefaultPort};
    const auto netmask = zel_net_query_info(ZelNetInfo::SubnetMask);
    // Taken after the network queries, so that no reader waits on them.
    const std::scoped_lock lock(g_lock);
    g_property = own.IsSet() && netmask ? std::optional(UlmNetProperty{own, own, *netmask}) : std::nullopt;
}

UlmTcp ulm_net_tcp_initialize() {
    return std::make_shared<UlmTcpState>();
}

bool ulm_net_tcp_server_listen(UlmTcpState& tcp) {
    if (tcp.listener)
        return true;
    zel::PosixSocket socket = zel::PosixSocket::Open(SOCK_STREAM);
    if (!socket.Enable(SOL_SOCKET, SO_REUSEADDR) || !socket.Bind(OwnAddress(), kUlmDefaultPort) ||
        listen(socket.Get(), kBacklog) != 0)
        return false;
    // Stored after every step has succeeded, so a failed attempt leaves no listener and can be
    // repeated.
    tcp.listener = std::move(socket);
    return true;
}

UlmAccept ulm_net_tcp_server_accept(UlmTcpState& tcp, int connection) {
    zel::PosixSocket socket(accept4(tcp.listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    // With nobody waiting, the call fails with EAGAIN; ECONNABORTED is a guest that left before it
    // was accepted. Neither is an error of the listener.
    if (!socket)
        return errno == EAGAIN || errno == EINTR || errno == ECONNABORTED ? UlmAccept::Nobody : UlmAccept::Error;
    // The caller chooses the number, and a connection that already has it is replaced and closed.
    tcp.connections.insert_or_assign(connection, Connection(std::move(socket), OwnAddress()));
    return UlmAccept::Accepted;
}

void ulm_net_tcp_server_close_dstsocket(UlmTcpState& tcp, int connection) {
    tcp.connections.erase(connection);
}

void ulm_net_tcp_server_close_dstsocket_all(UlmTcpState& tcp) {
    // The first key above -1 is that of an accepted guest, so the link to a host of our own
    // survives.
    tcp.connections.erase(tcp.connections.upper_bound(kUlmHostConnection), tcp.connections.end());
    tcp.listener = {};
}

bool ulm_net_tcp_client_connect_request(UlmTcpState& tcp, const ZelEndpoint& host) {
    // Frees the key, as emplace would leave an old connection in place.
    ulm_net_tcp_client_disconnect(tcp);
    zel::PosixSocket socket = zel::PosixSocket::Open(SOCK_STREAM);
    const sockaddr_in address = zel::ToSocketAddress(host);
    if (!host.IsSet() || !socket.Bind(OwnAddress(), 0))
        return false;
    // A refusal that comes at once is kept as a connection too, so that the wait call finds it on
    // the socket. After other errors there is no entry, and the wait call gives Failed.
    if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno == EINPROGRESS || errno == ECONNREFUSED)
        tcp.connections.emplace(kUlmHostConnection, Connection(std::move(socket), OwnAddress()));
    return true;
}

UlmConnect ulm_net_tcp_client_connect_wait(UlmTcpState& tcp) {
    const Connection* connection = tcp.Find(kUlmHostConnection);
    return connection ? connection->Progress() : UlmConnect::Failed;
}

void ulm_net_tcp_client_disconnect(UlmTcpState& tcp) {
    tcp.connections.erase(kUlmHostConnection);
}

bool ulm_net_tcp_sendto(UlmTcpState& tcp, int connection, std::string_view message) {
    Connection* found = tcp.Find(connection);
    // Silence drops messages on existing connections; an unknown number fails either way.
    return found && (g_silent || found->Send(message));
}

namespace ulm {

void SilencePeerLinks(bool silent) {
    g_silent = silent;
}

}  // namespace ulm

UlmReceive ulm_net_tcp_recvfrom(UlmTcpState& tcp, int connection, std::string& message, std::size_t limit) {
    Connection* found = tcp.Find(connection);
    return found ? found->Receive(message, limit) : UlmReceive::Lost;
}

ZelSocket ulm_net_udp_open() {
    ZelSocket socket = zel_net_socket();
    return zel_net_bind(socket, kUlmDefaultPort) ? socket : nullptr;
}

bool ulm_net_udp_sendto(const ZelSocket& socket, const ZelEndpoint& to, std::string_view datagram) {
    // An empty datagram counts as sent, with a result of 0.
    return zel_net_sendto(socket, to, datagram) >= 0;
}

std::optional<ZelDatagram> ulm_net_udp_recvfrom(const ZelSocket& socket, std::size_t limit) {
    return zel_net_recvfrom(socket, limit);
}
