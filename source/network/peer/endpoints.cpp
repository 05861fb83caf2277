/*
 * Reads the cabinet's own endpoints from the network property and compares addresses as numbers;
 * without a property the endpoints are default values and no address is in the subnet.
 */
#include "network/peer/endpoints.h"

#include "host/ulm/net.h"

namespace network {

ZelEndpoint GetOwnLocalEndpoint() {
    const auto property = ulm_net_property_get();
    if (!property)
        return {};
    return {property->local.address, property->local.port != 0 ? property->local.port : kUlmDefaultPort};
}

ZelEndpoint GetOwnGlobalEndpoint() {
    return ulm_net_property_get().value_or(UlmNetProperty{}).global;
}

bool IsInOwnSubnet(const ZelAddress& address) {
    const auto property = ulm_net_property_get();
    return property &&
           ((SessionKeyOf(address) ^ SessionKeyOf(property->local.address)) & SessionKeyOf(property->netmask)) == 0;
}

std::uint64_t SessionKeyOf(const ZelAddress& host) {
    std::uint64_t key = 0;
    // The first byte ends up highest: 1, 2, 3, 4 give 0x01020304.
    for (const std::uint8_t byte : host)
        key = key << 8 | byte;
    return key;
}

}  // namespace network
