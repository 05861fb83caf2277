#pragma once

#include "host/zel/net.h"

namespace network {

/// Both are unset without a network. The local port is the default one when the platform reports none.
ZelEndpoint GetOwnLocalEndpoint();
ZelEndpoint GetOwnGlobalEndpoint();

bool IsInOwnSubnet(const ZelAddress& address);

/// The key of a session is its host's address as a number.
std::uint64_t SessionKeyOf(const ZelAddress& host);

}  // namespace network
