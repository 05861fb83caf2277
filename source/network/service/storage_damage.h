#pragma once

#include <string>

namespace network {

/// What the operator's screens say of a service database that was found damaged when the service opened it, naming
/// the file in which the damaged one is kept, or that cannot be opened at all, with the cause, or of a configuration
/// that gives no client key; empty while both have been sound.
std::string GetServiceDataDamageLine();

}  // namespace network
