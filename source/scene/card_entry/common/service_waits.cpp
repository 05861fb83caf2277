/*
 * Turns the state of a service request and the time spent on it into one answer for the scenes
 * that poll it, with small helpers that mask card text and turn the sub-monitor back a page.
 */
#include "scene/card_entry/common/service_waits.h"

#include "framework/sub_monitor.h"
#include "host/zel/log.h"
#include "network/service/request_core.h"
#include "scene/card_entry/common/card_entry_child_scene.h"

namespace {

constexpr std::size_t kShownCharacters = 4;

}  // namespace

namespace scene {

RequestPoll PollServiceRequest(const COrbServBase& request, std::uint32_t refreshesInStep) {
    // The outcome outranks the time limit: a request that has succeeded or failed is reported so
    // even after refresh 3600. A pending one times out at 3601.
    if (request.HasSucceeded())
        return RequestPoll::Done;
    if (!request.IsPending())
        return RequestPoll::Failed;
    if (refreshesInStep <= kServiceWaitRefreshes)
        return RequestPoll::Pending;
    zel_log_warning("CardEntry", "no answer from the service in %u refreshes of the display; the wait is given up",
                    kServiceWaitRefreshes);
    return RequestPoll::TimedOut;
}

std::string MaskCardText(std::string_view text) {
    std::string masked(text.substr(0, kShownCharacters));
    // The subtraction cannot fall below zero, as masked is never longer than text: "12345678"
    // becomes "1234****" and "123" stays whole.
    masked.append(text.size() - masked.size(), '*');
    return masked;
}

void RequestPreviousSubMonitorPage() {
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->RequestPage(subMonitor->GetPreviousPage());
}

}  // namespace scene
