#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/zel/net.h"
#include "host/zel/net_info.h"
#include "network/peer/discovery.h"

namespace {

constexpr std::uint8_t kGroup = 1;
constexpr std::uint8_t kKind = 10;
constexpr std::uint16_t kTcpPort = 5700;
/// The refreshes after which a cabinet that has heard of no lower one hosts.
constexpr int kRefreshesUntilHosting = 270;
/// The first byte's bits: the packet's id, whether the rest goes out as it stands, whether the cabinet hosts first.
constexpr std::uint8_t kPacketIdBits = 0x3;
constexpr std::uint8_t kUnframedBit = 0x4;
constexpr std::uint8_t kHostsBit = 0x8;

/// A socket of the sender's, on an address of the fuzzer's own subnet, which no other cabinet shares.
const ZelSocket& Sender() {
    static const ZelSocket socket = [] {
        zel::SetOwnAddress(zel::PrivateAddress(1));
        ZelSocket made = zel_net_socket();
        if (!zel_net_bind(made, 0))
            std::abort();
        return made;
    }();
    return socket;
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-lan-discovery. Weak, since the folder's test binary holds the peer
/// message fuzzer's too. An input is a packet that another machine of the shop's network sends the cabinet's
/// discovery, which is waiting for a host or hosting: its first byte tells which and how the packet goes, the rest is
/// its payload.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ZelSocket& sender = Sender();
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    CMatchingSystem discovery;
    if (!discovery.StartLanDiscovery(kGroup, kKind, kTcpPort))
        std::abort();
    if (data[0] & kHostsBit) {
        discovery.Update(kRefreshesUntilHosting);
        discovery.Update(1);
    }
    const network::MatchingRole before = discovery.GetRole();
    const std::string packet =
        data[0] & kUnframedBit ? std::string(rest) : UDPComm::BuildPacket(data[0] & kPacketIdBits, rest);
    zel_net_sendto(sender, {zel::PrivateAddress(1), UDPComm::kPort}, packet);
    discovery.Update(1);
    // A host stays one; a guest follows a host of this address only.
    const network::MatchingRole after = discovery.GetRole();
    if ((before == network::MatchingRole::Host && after != network::MatchingRole::Host) ||
        (after == network::MatchingRole::Guest && discovery.GetHost().address != zel::PrivateAddress(1)) ||
        static_cast<std::uint8_t>(after) > static_cast<std::uint8_t>(network::MatchingRole::Guest))
        std::abort();
    while (zel_net_recvfrom(sender, UINT16_MAX)) {
    }
    return 0;
}
