#pragma once

#include <netinet/in.h>

#include <deque>

#include "host/zel/net.h"

// What the host layer's datagram and stream sockets share.
namespace zel {

sockaddr_in ToSocketAddress(const ZelEndpoint& endpoint);

/// Owns a non-blocking socket.
class PosixSocket {
public:
    PosixSocket() = default;
    explicit PosixSocket(int descriptor) : m_descriptor(descriptor) {}
    PosixSocket(PosixSocket&& other) noexcept { std::swap(m_descriptor, other.m_descriptor); }
    PosixSocket& operator=(PosixSocket other) noexcept {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    ~PosixSocket();

    /// `type` is SOCK_DGRAM or SOCK_STREAM.
    static PosixSocket Open(int type);

    explicit operator bool() const { return m_descriptor >= 0; }
    int Get() const { return m_descriptor; }
    bool Enable(int level, int option) const;
    /// Cabinets that share a machine each bind their own loopback address; any other binds all of the machine's.
    bool Bind(const ZelAddress& own, std::uint16_t port) const;

private:
    int m_descriptor = -1;
};

/// Holds what has arrived for as long as a LineFault delays it.
template <typename Item>
class DelayLine {
public:
    void Put(const ZelAddress& receiver, Item item) {
        m_items.emplace_back(Now() + GetLineFault(receiver).delay, std::move(item));
    }

    std::optional<Item> Take() {
        if (m_items.empty() || m_items.front().first > Now())
            return std::nullopt;
        std::optional<Item> item = std::move(m_items.front().second);
        m_items.pop_front();
        return item;
    }

    bool IsEmpty() const { return m_items.empty(); }
    /// What comes beyond this is left to wait in the system.
    bool IsFull() const { return m_items.size() >= kCapacity; }

private:
    static constexpr std::size_t kCapacity = 256;
    std::deque<std::pair<Duration, Item>> m_items;
};

}  // namespace zel
