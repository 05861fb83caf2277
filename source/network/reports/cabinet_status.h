#pragma once

#include <cstdint>

namespace network {

/// Counts since the program started, which the cabinet's report carries.
struct CabinetCounters {
    std::uint32_t cardPlays = 0;       ///< "playc"
    std::uint32_t guestPlays = 0;      ///< "playn"
    std::uint32_t endedPlays = 0;      ///< "playe"
    std::uint32_t testModeVisits = 0;  ///< "test_m"
    std::uint32_t serviceCredits = 0;  ///< "service"
};
CabinetCounters& GetCabinetCounters();

}  // namespace network

/// Once a frame in the warning scene and the test menus: reports the cabinet's state to the service when that is due.
void ReportCabinetStatus();

namespace network {

/// Makes the next report the first of a boot, and due at once.
void RestartCabinetStatusReports();

}  // namespace network
