/*
 * Answers questions about the cabinet's network from one choice, the address it goes by.
 * OwnInterface makes that choice anew for each query, so a change by SetOwnAddress shows in the
 * next one; mask, broadcast and MAC address follow from it. The gateway and the name servers are
 * read from the system's own text files, and are nothing when no entry fits.
 */
#include "host/zel/net_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <fstream>
#include <mutex>
#include <sstream>

#include "host/zel/time.h"

namespace {

constexpr ZelAddress kLoopback = {127, 0, 0, 1};
constexpr ZelAddress kLoopbackMask = {255, 255, 255, 0};

struct Interface {
    ZelAddress address = kLoopback;
    ZelAddress mask = kLoopbackMask;
};

std::mutex g_lock;
std::optional<ZelAddress> g_chosenAddress;

ZelAddress AddressOf(const sockaddr* socketAddress) {
    return std::bit_cast<ZelAddress>(reinterpret_cast<const sockaddr_in*>(socketAddress)->sin_addr);
}

Interface OwnInterface() {
    const std::scoped_lock lock(g_lock);
    if (!g_chosenAddress && zel::IsClockStepped())
        return {.address = zel::PrivateAddress(1)};
    Interface own{.address = g_chosenAddress.value_or(kLoopback)};
    if (g_chosenAddress && zel::IsLoopback(own.address))
        return own;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return own;
    for (const ifaddrs* entry = all; entry; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const ZelAddress address = AddressOf(entry->ifa_addr);
        if (g_chosenAddress ? address == *g_chosenAddress : (entry->ifa_flags & IFF_RUNNING) != 0) {
            own = {address, AddressOf(entry->ifa_netmask)};
            break;
        }
    }
    freeifaddrs(all);
    return own;
}

std::optional<ZelAddress> DefaultGateway() {
    std::ifstream routes("/proc/net/route");
    for (std::string line; std::getline(routes, line);) {
        std::string name;
        std::uint32_t destination = 0;
        std::uint32_t gateway = 0;
        if (std::istringstream(line) >> name >> std::hex >> destination >> gateway && destination == 0)
            return std::bit_cast<ZelAddress>(gateway);
    }
    return std::nullopt;
}

std::optional<ZelAddress> NameServer(int index) {
    std::ifstream settings("/etc/resolv.conf");
    for (std::string line; std::getline(settings, line);) {
        std::string keyword, value;
        std::istringstream(line) >> keyword >> value;
        // The index goes down only for a name server with an IPv4 address, because the tests
        // before it cut the expression short. For index 1, an IPv6 server is passed over, the
        // first IPv4 one lowers the index to 0 and the second is returned.
        if (const auto address = zel::ParseAddress(value); keyword == "nameserver" && address && index-- == 0)
            return address;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ZelAddress> zel_net_query_info(ZelNetInfo info) {
    const Interface own = OwnInterface();
    switch (info) {
        case ZelNetInfo::OwnAddress: return own.address;
        case ZelNetInfo::SubnetMask: return own.mask;
        case ZelNetInfo::BroadcastAddress:
            return std::bit_cast<ZelAddress>(std::bit_cast<std::uint32_t>(own.address) |
                                             ~std::bit_cast<std::uint32_t>(own.mask));
        // Linux does not say who gave the lease; on a shop's network that is the router.
        case ZelNetInfo::DhcpServer:
        case ZelNetInfo::Gateway: return zel::IsLoopback(own.address) ? kLoopback : DefaultGateway();
        case ZelNetInfo::FirstNameServer: return NameServer(0);
        case ZelNetInfo::SecondNameServer: return NameServer(1);
    }
    return std::nullopt;
}

// A locally administered address made of the IP address, so that cabinets on one machine differ.
ZelMacAddress zel_net_query_mac_address() {
    const ZelAddress own = OwnInterface().address;
    return {0x02, 0x51, own[0], own[1], own[2], own[3]};
}

std::optional<std::string> zel_net_query_domain_name() {
    constexpr std::string_view kNone = "(none)";
    std::array<char, HOST_NAME_MAX + 1> name{};
    // The last byte of the zeroed buffer is kept out of the call, so the name always ends. Linux
    // gives "(none)" for a name that was never set; comparing with a string_view compares the
    // text, not the pointers.
    if (getdomainname(name.data(), name.size() - 1) != 0 || !name[0] || name.data() == kNone)
        return std::nullopt;
    return std::string(name.data());
}

std::uint32_t zel_net_query_ntp_server() {
    // Names the cabinet itself as the time server, with the address bytes in network order in
    // memory.
    return std::bit_cast<std::uint32_t>(OwnInterface().address);
}

namespace zel {

std::optional<ZelAddress> ParseAddress(std::string_view text) {
    ZelAddress address{};
    // inet_pton needs a terminated string, which a view does not promise, hence the copy.
    return inet_pton(AF_INET, std::string(text).c_str(), address.data()) == 1 ? std::optional(address) : std::nullopt;
}

std::string FormatAddress(const ZelAddress& address) {
    char text[INET_ADDRSTRLEN];
    // The buffer holds the longest IPv4 text with its terminator, so inet_ntop does not return
    // null here, which std::string could not take.
    return inet_ntop(AF_INET, address.data(), text, sizeof text);
}

bool IsLoopback(const ZelAddress& address) {
    return address[0] == kLoopback[0];
}

ZelAddress PrivateAddress(std::uint8_t number) {
    // Subnets whose second byte is 0 are left to the user.
    const int process = getpid();
    // Gives each process a subnet from its number: process 1000 gives 1 + 3 and 1000 modulo 256,
    // so 127.4.232 and then `number`. The second byte stays within 1 to 254.
    return {kLoopback[0], static_cast<std::uint8_t>(1 + process / 256 % 254), static_cast<std::uint8_t>(process),
            number};
}

void SetOwnAddress(std::optional<ZelAddress> address) {
    const std::scoped_lock lock(g_lock);
    g_chosenAddress = address;
}

}  // namespace zel
