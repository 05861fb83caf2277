#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The cabinet's place on the network.

/// An IPv4 address, first octet first.
using ZelAddress = std::array<std::uint8_t, 4>;
using ZelMacAddress = std::array<std::uint8_t, 6>;

enum class ZelNetInfo {
    OwnAddress = 0,
    BroadcastAddress = 2,
    SubnetMask = 3,
    Gateway = 4,
    DhcpServer = 5,
    FirstNameServer = 8,
    SecondNameServer = 9,
};

std::optional<ZelAddress> zel_net_query_info(ZelNetInfo info);
ZelMacAddress zel_net_query_mac_address();

/// The network's domain, as the machine knows it; nothing when it has none.
std::optional<std::string> zel_net_query_domain_name();

/// The time server, first octet in the low byte. The machine keeps its own time, so this is the own address.
std::uint32_t zel_net_query_ntp_server();

namespace zel {

std::optional<ZelAddress> ParseAddress(std::string_view text);
std::string FormatAddress(const ZelAddress& address);

bool IsLoopback(const ZelAddress& address);

/// The address of cabinet `number` in a loopback subnet of this process's own, where tests meet nobody else.
ZelAddress PrivateAddress(std::uint8_t number);

/// Makes the cabinet use this address. With nothing it has the machine's own (loopback when there is none), or a
/// private one while the clock is stepped.
void SetOwnAddress(std::optional<ZelAddress> address);

}  // namespace zel
