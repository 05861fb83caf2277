#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace network {

/// The line about the cabinet's hardware and health that its report carries.
std::string BuildHardwareLine();

enum class GpuKind { Gtx1050 = 0, Gtx1650G = 1, Gtx1650M = 2, Gtx1650 = 3, Other = 4 };

}  // namespace network

/// By the first adapter that is known.
network::GpuKind GetGpuKind(std::span<const std::string> adapterIds);
/// Empty for the card that the cabinet is built with.
std::string GetGpuTag(network::GpuKind kind);

/// Empty while the two clocks, in seconds, agree within a minute.
std::string GetClockSkewText(std::int64_t networkClock, std::int64_t ownClock);
