/*
 * Finds out which monitors are attached and whether the system drive is solid-state. Both answers
 * come from the host layer; the monitor ids are cut down to their hardware part and looked up in a
 * small table.
 */
#include "qzio/hub/hardware.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string_view>

#include "host/cabinet/cabinet.h"
#include "host/display/monitors.h"

namespace {

constexpr std::string_view kMonitorPrefix = "MONITOR\\";

/// Play makes up for the slow panels of models 2 and 3.
constexpr struct {
    std::string_view hardwareId;
    int model;
} kMonitorModelTable[] = {{"QMD1060", 1}, {"QMD2060", 2}, {"QMD3060", 3}, {"QMD1120", 4}, {"QMD2120", 5}};

}  // namespace

std::vector<std::string> EnumerateMonitorIds() {
    std::vector<std::string> ids;
    for (display::Monitor& monitor : display::GetMonitors()) {
        std::string& id = monitor.deviceId;
        // The prefix and the table are in capitals, so the id is raised first. The unsigned char
        // parameter matters: toupper is undefined for negative values.
        std::ranges::transform(id, id.begin(), [](unsigned char c) { return std::toupper(c); });
        if (!monitor.active || !id.starts_with(kMonitorPrefix))
            continue;
        id.erase(0, kMonitorPrefix.size());
        // "MONITOR\QMD1060\X" has become "QMD1060\X" here and gives "QMD1060"; without a second
        // backslash the whole rest is kept.
        ids.push_back(id.substr(0, id.find('\\')));
    }
    return ids;
}

bool DetectMonitorModel(MonitorInfo& info) {
    const std::vector<std::string> ids = EnumerateMonitorIds();
    if (ids.empty())
        return true;
    info.text.clear();
    for (const std::string& id : ids)
        info.text += id + '&';
    info.text.pop_back();

    for (const auto& [hardwareId, model] : kMonitorModelTable) {
        // There is no break, so a later row overwrites an earlier one: "QMD1060&QMD2120" ends as
        // 5.
        if (info.text.find(hardwareId) != std::string::npos)
            info.model = model;
    }
    return true;
}

bool IO::IsSsdDrive() {
    constexpr int kUnknown = -1;
    static std::atomic<int> rotationRate = kUnknown;
    if (rotationRate == kUnknown)
        rotationRate = cabinet::QueryDriveRotationRate().value_or(kUnknown);
    return rotationRate == kUnknown || rotationRate == cabinet::kSolidStateRotationRate;
}
