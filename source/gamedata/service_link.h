#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gamedata {

/// The status word of a request to the online service.
enum class ServiceRequestStatus : std::uint16_t { Succeeded = 0, Pending = 1, Failed = 0xFFFF };

/// What the records ask of the online-service client. Main thread only.
class IServiceLink {
public:
    virtual ~IServiceLink() = default;

    /// Queues the common request and marks it pending, or failed when the queue refuses it.
    virtual void EnqueueCommonRequest() = 0;
    virtual ServiceRequestStatus GetCommonRequestStatus() const = 0;
    /// Queues a line for the service's log; it is lost when the queue is full.
    virtual void EnqueueLogRequest(std::string_view category, std::string_view message) = 0;
    /// Runs one step of the requests, for a record that waits outside the main loop.
    virtual void UpdateServiceRequests() = 0;
    /// A status item that is a text, such as "location/id"; empty while the service has none to give.
    virtual std::string ReadStatusText(std::string_view item) const = 0;
    /// The service's holidays (its status item 10), little-endian: u16 year, s16 count, then that
    /// many s16 days of the year counted from 0, ascending. False when it has none to give.
    virtual bool ReadCalendar(std::span<std::uint8_t> buffer) const = 0;
};

/// Connects the client, which must outlive its use. With null, every request fails.
void SetServiceLink(IServiceLink* link);
/// Null while no client is connected.
IServiceLink* GetServiceLink();

}  // namespace gamedata
