#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// Milliseconds since the process started. They wrap after 49 days, so subtract two readings; never compare them.
std::uint32_t GetTickMs();

/// Milliseconds since 1970 in the machine's time zone. This and the texts below are for diagnostics; what players and
/// operators see goes by the cabinet's clock setting.
std::int64_t GetLocalTimeMs();

}  // namespace platform

/// Milliseconds since local midnight.
std::int32_t GetLocalTimeOfDayMs();

/// The local time for breadcrumbs, as in 12:34'56"789.
std::string GetTimeStampText();

/// The local date and time for file names, as in 260115_123456.
std::string MakeTimeStampName();
