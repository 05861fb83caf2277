/*
 * Keeps the modelled displays in one list for the whole process and answers from it, without
 * asking real hardware. The public functions that read or change the list hold the model's mutex
 * while they do, and hand out copies. Requests for a mode, a timing or a scale are checked against
 * the list first and change nothing when refused. Queries by adapter number follow the primary
 * flag, so a new primary also changes which display is adapter 0.
 */
#include "host/display/monitors.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace display {
namespace {

constexpr std::uint32_t kPanelWidth = 1920;
constexpr std::uint32_t kPanelHeight = 1080;
constexpr std::uint32_t kMillihertz = 1000;
constexpr std::uint32_t kQuarterTurn = 90;
constexpr std::uint32_t kFullTurn = 360;
constexpr DisplayId kMainDisplayId = 0x80061080;
constexpr DisplayId kSubDisplayId = 0x80061081;
constexpr DpiScale kPanelScales = {.minimum = 0, .current = 0, .maximum = 3};

/// What a panel shows besides its configured size, before the rotation.
constexpr std::pair<int, int> kSmallerSizes[] = {{1366, 768}, {1360, 768}, {1280, 720}};

// The methods do not lock: the caller holds `mutex` for as long as it uses a pointer they return,
// since `InstallMonitors` replaces the whole vector.
struct Model {
    std::mutex mutex;
    std::vector<Monitor> monitors = CabinetMonitors(Cabinet::Qxr);
    bool configurable = true;

    // An inactive display is not found, so it can be neither configured nor scaled.
    Monitor* Find(DisplayId id) {
        const auto found = std::ranges::find_if(
            monitors, [&](const Monitor& monitor) { return monitor.active && monitor.mode.displayId == id; });
        return found == monitors.end() ? nullptr : &*found;
    }

    /// Adapter 0 drives the primary display, the others follow in the driver's order.
    const Monitor* OfAdapter(int adapter) const {
        for (const bool primary : {true, false}) {
            for (const Monitor& monitor : monitors) {
                // The order of the tests matters: `adapter` counts down only for a display that
                // belongs to this pass. With a secondary listed before the primary, adapter 1
                // passes over the primary in the first round and meets the secondary in the
                // second.
                if (monitor.active && monitor.primary == primary && adapter-- == 0)
                    return &monitor;
            }
        }
        return nullptr;
    }

    bool CanShow(const DisplayMode& mode) {
        const Monitor* monitor = Find(mode.displayId);
        // The size is checked before the rotation, so 1920x1080 at 90 degrees passes and 1080x1920
        // does not. The rotation must be 0, 90, 180 or 270.
        return monitor && mode.width > 0 && mode.width <= kPanelWidth && mode.height > 0 &&
               mode.height <= kPanelHeight && mode.rotation < kFullTurn && mode.rotation % kQuarterTurn == 0 &&
               mode.refreshRate1K > 0 && mode.refreshRate1K <= monitor->maxRefreshRate1K;
    }
};

Model& GetModel() {
    static Model model;
    return model;
}

// The starting rate is also the highest one, so a panel made for 60 hertz can later be set lower
// but not higher.
Monitor Panel(DisplayId id, Connector connector, const char* deviceId, std::uint32_t rotation, std::uint32_t hertz) {
    return {.connector = connector,
            .deviceId = deviceId,
            .mode = {id, kPanelWidth, kPanelHeight, rotation, hertz * kMillihertz},
            .maxRefreshRate1K = hertz * kMillihertz,
            .dpi = kPanelScales,
            .primary = id == kMainDisplayId};
}

ScreenMode Rotated(const DisplayMode& mode, int width, int height) {
    // An odd number of quarter turns swaps the sides: 270 / 90 = 3, so 1920x1080 is seen as
    // 1080x1920. The rate is rounded to the nearest hertz, as in (59940 + 500) / 1000 = 60.
    if (mode.rotation / kQuarterTurn % 2 != 0)
        std::swap(width, height);
    return {width, height, static_cast<int>((mode.refreshRate1K + kMillihertz / 2) / kMillihertz)};
}

ScreenMode Rotated(const DisplayMode& mode) {
    return Rotated(mode, static_cast<int>(mode.width), static_cast<int>(mode.height));
}

}  // namespace

std::vector<Monitor> CabinetMonitors(Cabinet cabinet) {
    if (cabinet == Cabinet::Qxr)
        return {Panel(kMainDisplayId, Connector::Dvi, "MONITOR\\QMD1060\\0001", 270, 60)};
    return {Panel(kMainDisplayId, Connector::DisplayPort, "MONITOR\\QMD1120\\0001", 90, 120),
            Panel(kSubDisplayId, Connector::Hdmi, "MONITOR\\QMT2060\\0002", 0, 60)};
}

void InstallMonitors(std::vector<Monitor> monitors, bool configurable) {
    Model& model = GetModel();
    const std::scoped_lock lock(model.mutex);
    model.monitors = std::move(monitors);
    model.configurable = configurable;
}

std::vector<Monitor> GetMonitors() {
    Model& model = GetModel();
    const std::scoped_lock lock(model.mutex);
    return model.monitors;
}

// Only reports the flag given to `InstallMonitors`; calling it again changes nothing.
bool InitializeConfiguration() {
    Model& model = GetModel();
    const std::scoped_lock lock(model.mutex);
    return model.configurable;
}

bool ApplyModes(std::span<const DisplayMode> modes) {
    Model& model = GetModel();
    const std::scoped_lock lock(model.mutex);
    // All modes are checked before the first is stored, which keeps a refused request from being
    // half applied. An empty list has to be refused here because `front` is read below.
    if (modes.empty() || !std::ranges::all_of(modes, [&](const DisplayMode& mode) { return model.CanShow(mode); }))
        return false;
    // `Find` cannot give null here, as `CanShow` has just found each display under the same lock.
    // If a display is named twice, its last mode stays.
    for (const DisplayMode& mode : modes)
        model.Find(mode.displayId)->mode = mode;
    // Runs over the whole list, so a former primary loses the flag even when the request did not
    // name it.
    for (Monitor& monitor : model.monitors)
        monitor.primary = monitor.mode.displayId == modes.front().displayId;
    return true;
}

bool SaveCustomTiming(const DisplayMode& mode) {
    Model& model = GetModel();
    const std::scoped_lock lock(model.mutex);
    if (!model.CanShow(mode))
        return false;
    // Only marks the display; the mode it is in stays as it was.
    model.Find(mode.displayId)->customTiming = true;
    return true;
}

bool SetDpiScale(DisplayId display, int step) {
    Model& model = GetModel();
    const std::scoped_lock lock(model.mutex);
    Monitor* monitor = model.Find(display);
    // Both ends of the range are allowed: a cabinet panel takes steps 0 to 3 and refuses 4.
    if (!monitor || step < monitor->dpi.minimum || step > monitor->dpi.maximum)
        return false;
    monitor->dpi.current = step;
    return true;
}

int AdapterCount() {
    Model& model = GetModel();
    const std::scoped_lock lock(model.mutex);
    return static_cast<int>(std::ranges::count_if(model.monitors, &Monitor::active));
}

std::optional<ScreenMode> CurrentScreenMode(int adapter) {
    Model& model = GetModel();
    const std::scoped_lock lock(model.mutex);
    const Monitor* monitor = model.OfAdapter(adapter);
    return monitor ? std::optional(Rotated(monitor->mode)) : std::nullopt;
}

std::vector<ScreenMode> AdapterModes(int adapter) {
    Model& model = GetModel();
    const std::scoped_lock lock(model.mutex);
    const Monitor* monitor = model.OfAdapter(adapter);
    if (!monitor)
        return {};
    std::vector<ScreenMode> modes = {Rotated(monitor->mode)};
    for (const auto& [width, height] : kSmallerSizes) {
        // The current mode is already first, and only narrower sizes follow, so none appears
        // twice. A display set to 1360x768 adds just 1280x720. The sizes are signed and the mode
        // unsigned, hence `std::cmp_less`.
        if (std::cmp_less(width, monitor->mode.width))
            modes.push_back(Rotated(monitor->mode, width, height));
    }
    return modes;
}

}  // namespace display
