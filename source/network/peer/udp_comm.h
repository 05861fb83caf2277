#pragma once

#include <functional>
#include <map>
#include <string>

#include "host/zel/net.h"

/// Small checksummed packets between the cabinets of one shop, which may be broadcast. Main thread only.
class UDPComm {
public:
    using Handler = std::function<void(const ZelEndpoint& sender, std::string_view payload)>;

    static constexpr std::uint16_t kPort = 5865;

    bool Init();
    void Finish();
    bool IsOpen() const { return m_socket != nullptr; }
    const ZelEndpoint& GetOwnEndpoint() const { return m_own; }

    /// A packet id that has a handler keeps it.
    void Register(std::uint8_t packetId, Handler handler);
    /// The number of bytes sent; negative on failure.
    int SendTo(const ZelEndpoint& to, std::uint8_t packetId, std::string_view payload);
    /// A packet as it goes out: the product's id, the packet's, its length and its checksum, then the payload.
    static std::string BuildPacket(std::uint8_t packetId, std::string_view payload);
    /// Hands waiting packets to their handlers.
    void Poll();

private:
    void Dispatch(ZelDatagram datagram);

    ZelSocket m_socket;
    ZelEndpoint m_own;
    std::map<std::uint8_t, Handler> m_handlers;
};
