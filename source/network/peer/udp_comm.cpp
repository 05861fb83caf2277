/*
 * Exchanges small datagrams over one bound socket, each with an 8-byte header that carries a
 * product id, a packet id, a length and a checksum. Outgoing payloads are framed by BuildPacket;
 * incoming datagrams are drained by Poll and checked by Dispatch, which passes the payload to the
 * handler stored under the packet id. Init empties the handler table when it succeeds, so handlers
 * have to be registered after it.
 */
#include "network/peer/udp_comm.h"

#include "host/zel/hash.h"
#include "host/zel/log.h"

namespace {

/// The same on both cabinet types.
constexpr std::string_view kProductId = "QXR";

constexpr std::size_t kPacketIdAt = 3;
constexpr std::size_t kLengthAt = 4;
constexpr std::size_t kChecksumAt = 6;
constexpr std::size_t kHeaderSize = 8;
// Counts the header too, so the longest payload that goes out is 1016 bytes: 1016 + 8 = 1024.
constexpr std::size_t kLongestPacket = 1024;
constexpr int kMostPacketsPerPoll = 129;

std::uint16_t GetBigEndian(std::string_view packet, std::size_t at) {
    // Without the casts, a byte above 0x7F could be negative as a char and set the high bits: 0x01
    // 0xF4 must give 500.
    return static_cast<std::uint8_t>(packet[at]) << 8 | static_cast<std::uint8_t>(packet[at + 1]);
}

void SetBigEndian(std::string& packet, std::size_t at, std::size_t value) {
    packet[at] = static_cast<char>(value >> 8);
    packet[at + 1] = static_cast<char>(value);
}

// Works on a copy with the checksum field zeroed, so sender and receiver sum the same bytes and
// the caller's packet keeps its stored checksum.
std::uint16_t ChecksumOf(std::string packet) {
    SetBigEndian(packet, kChecksumAt, 0);
    return zel_crc16(0, zel::AsBytes(packet));
}

}  // namespace

bool UDPComm::Init() {
    zel_log_misc("LibComm", "init start\n");
    ZelSocket socket = zel_net_socket();
    if (!zel_net_bind(socket, kPort)) {
        zel_log_misc("LibComm", "failed to initialized UDPComm\n");
        return false;
    }
    const auto address = zel_net_query_info(ZelNetInfo::OwnAddress);
    if (!address || !zel_net_query_info(ZelNetInfo::SubnetMask))
        return false;
    // Taken over only after both address queries succeed, so a failed Init leaves the members as
    // they were.
    m_socket = std::move(socket);
    m_own = {*address, kPort};
    m_handlers.clear();
    zel_log_misc("LibComm", "init end\n");
    return true;
}

void UDPComm::Finish() {
    zel_log_misc("LibComm", "finish start\n");
    m_handlers.clear();
    m_socket.reset();
    zel_log_misc("LibComm", "finish end\n");
}

void UDPComm::Register(std::uint8_t packetId, Handler handler) {
    m_handlers.try_emplace(packetId, std::move(handler));
}

int UDPComm::SendTo(const ZelEndpoint& to, std::uint8_t packetId, std::string_view payload) {
    if (payload.size() > kLongestPacket) {
        zel_log_misc("UDPComm", "UDPComm::SendTo faild. data_size is over.\n");
        return -1;
    }
    const std::string packet = BuildPacket(packetId, payload);
    const int sent = packet.size() > kLongestPacket ? -1 : zel_net_sendto(m_socket, to, packet);
    if (sent < 0)
        zel_log_misc("UDPComm", "zel_net_sendto faild. ret=%X\n", static_cast<unsigned>(sent));
    return sent;
}

std::string UDPComm::BuildPacket(std::uint8_t packetId, std::string_view payload) {
    std::string packet(kProductId);
    packet += static_cast<char>(packetId);
    packet.resize(kHeaderSize);
    packet += payload;
    // The length has to be in place before the checksum, which covers it. A 12-byte payload gives
    // length 20.
    SetBigEndian(packet, kLengthAt, packet.size());
    SetBigEndian(packet, kChecksumAt, ChecksumOf(packet));
    return packet;
}

void UDPComm::Poll() {
    for (int count = 0; count < kMostPacketsPerPoll; ++count) {
        auto datagram = zel_net_recvfrom(m_socket, kLongestPacket);
        if (!datagram)
            return;
        Dispatch(std::move(*datagram));
    }
    zel_log_misc("UDPComm", "%d packet processed and loop end\n", kMostPacketsPerPoll);
}

void UDPComm::Dispatch(ZelDatagram datagram) {
    const std::string& packet = datagram.bytes;
    // The size test comes first because the two reads after it need a whole header.
    if (packet.size() < kHeaderSize || GetBigEndian(packet, kLengthAt) != packet.size() ||
        GetBigEndian(packet, kChecksumAt) != ChecksumOf(packet))
        return;
    const std::string productId = packet.substr(0, kProductId.size());
    const auto packetId = static_cast<std::uint8_t>(packet[kPacketIdAt]);
    const auto handler = m_handlers.find(packetId);
    if (productId == kProductId && handler != m_handlers.end())
        handler->second(datagram.sender, std::string_view(packet).substr(kHeaderSize));
    else
        zel_log_misc("UDPComm", "product_id=%s packet_id=%d is not registed\n", productId.c_str(), packetId);
}
