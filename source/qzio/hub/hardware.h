#pragma once

#include <string>
#include <vector>

struct MonitorInfo {
    /// The hardware ids of all monitors, joined with "&".
    std::string text;
    /// 1 to 5 for a known monitor, otherwise 0.
    int model = 0;
};

/// The hardware ids of the active monitors, such as "QMD1060".
std::vector<std::string> EnumerateMonitorIds();

/// Of several known monitors the one with the highest number wins. Without a monitor the record stays as it is.
bool DetectMonitorModel(MonitorInfo& info);

namespace IO {

/// Whether the system drive is solid-state; a drive that does not answer counts as one, and is asked again.
bool IsSsdDrive();

}  // namespace IO
