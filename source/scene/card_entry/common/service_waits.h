#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class COrbServBase;

namespace scene {

/// How long card entry waits for the service, or for the card manager, before it gives up: in refreshes of the display,
/// so that a cabinet whose frames come slowly waits no longer.
inline constexpr std::uint32_t kServiceWaitRefreshes = 3600;

/// How a request of the service stands, as the scenes poll it each frame.
enum class RequestPoll { Pending, Done, Failed, TimedOut };

/// Pending for at most the refreshes that card entry waits for the service.
RequestPoll PollServiceRequest(const COrbServBase& request, std::uint32_t refreshesInStep);

/// A card's id or number as the debug dump may show it: the first four characters, the rest hidden.
std::string MaskCardText(std::string_view text);

/// Back to the page that the sub-monitor showed before.
void RequestPreviousSubMonitorPage();

}  // namespace scene
