/*
 * Brings the displays into the modes of the configured cabinet type and reads their refresh rates
 * back. SetupDisplays calls the step of each cabinet type, which picks its displays by connector,
 * merges the wanted modes into the current configuration, applies the result and sleeps until the
 * screens have settled. No state is kept here: the active monitors are queried again for each
 * lookup, so a rate read after the sleep is the current one. The setup steps and the rate query
 * start the driver's library first through InitializeOrWarn.
 */
#include "platform/display_setup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "platform/config.h"

namespace {

using display::Connector;
using display::DisplayId;
using display::DisplayMode;
using display::Monitor;

constexpr const char* kCategory = "NvDisplayConfig";
constexpr const char* kScreenModeKey = "debug_env/SCREEN_MODE";

constexpr std::array kDpiPercents = {100, 125, 150, 175, 200, 225, 250, 300, 350, 400, 450, 500};
constexpr int kUnscaledIndex = 0;

constexpr DisplayMode kQxrMainMode = {.width = 1920, .height = 1080, .rotation = 270, .refreshRate1K = 60000};
constexpr DisplayMode kWlkMainMode = {.width = 1920, .height = 1080, .rotation = 90, .refreshRate1K = 120000};
constexpr DisplayMode kWlkSubMode = {.width = 1920, .height = 1080, .rotation = 0, .refreshRate1K = 60000};

/// A main display that runs faster than this can take the exact 120 Hz timing.
constexpr std::uint32_t kCustomTimingAbove = 119900;
constexpr double kFallbackHertz = 60.0;
constexpr int kSettleMs = 2000;
constexpr int kCustomTimingSettleMs = 5000;

bool ResetScaling(const Monitor& monitor) {
    const display::DpiScale& scale = monitor.dpi;
    // Scaling is counted in steps from the recommended one, so the distance of the minimum from
    // zero is the recommended step's index in kDpiPercents. With minimum -2, maximum 3 and current
    // 0 the index is 2, or 150 %, and SetDpiScale gets 0 - 2 = -2 to reach 100 %.
    const int recommendedIndex = std::abs(scale.minimum);
    // Rejects a reversed range, which std::clamp must not be given, and one that would index past
    // the end of the table.
    if (scale.maximum < scale.minimum || scale.maximum + recommendedIndex >= std::ssize(kDpiPercents))
        return false;
    const int currentIndex = std::clamp(scale.current, scale.minimum, scale.maximum) + recommendedIndex;
    return kDpiPercents[currentIndex] == kDpiPercents[kUnscaledIndex] ||
           display::SetDpiScale(monitor.mode.displayId, kUnscaledIndex - recommendedIndex);
}

bool InitializeOrWarn() {
    if (display::InitializeConfiguration())
        return true;
    zel_log_warning(kCategory, "FAILED TO INITIALIZE NVAPI.");
    return false;
}

/// The mode, for the last active display on such a connector.
DisplayMode OnConnector(Connector connector, DisplayMode mode) {
    // With no match the id keeps its default, and BuildDisplayConfig drops a mode whose id no
    // active display has.
    for (const Monitor& monitor : NvDisplayConfig::GetDisplayConfig()) {
        if (monitor.connector == connector)
            mode.displayId = monitor.mode.displayId;
    }
    return mode;
}

/// Whether it worked shows in the rates that are logged afterwards.
void Apply(std::span<const DisplayMode> wanted) {
    display::ApplyModes(NvDisplayConfig::BuildDisplayConfig(wanted));
}

double HertzOf(DisplayId id) {
    return NvDisplayConfig::GetDisplayMode(id).refreshRate1K / 1000.0;
}

}  // namespace

bool ResetDisplayDpiScaling() {
    bool succeeded = true;
    // The &= does not short-circuit, so one failure does not stop the displays after it.
    for (const Monitor& monitor : NvDisplayConfig::GetDisplayConfig())
        succeeded &= ResetScaling(monitor);
    return succeeded;
}

double GetMainDisplayRefreshRate() {
    const std::vector<Monitor> config = NvDisplayConfig::GetDisplayConfig();
    const auto primary = std::ranges::find_if(config, &Monitor::primary);
    // 0.0 stands for a failed start, no primary display or a rate of 0, which all lead to the
    // fallback.
    const double hertz = InitializeOrWarn() && primary != config.end() ? HertzOf(primary->mode.displayId) : 0.0;
    if (hertz == 0.0) {
        zel_log_info(kCategory, "GetMainDisplayRefreshRate = %7.3fhz (DUMMY)", kFallbackHertz);
        return kFallbackHertz;
    }
    zel_log_info(kCategory, "GetMainDisplayRefreshRate = %7.3fhz", hertz);
    return hertz;
}

namespace NvDisplayConfig {

void SetupDisplays() {
    if (!InitializeOrWarn() || GetApplicationConfig().IsSet(kScreenModeKey))
        return;
    SetupMainDisplay();
    SetupMainAndSubDisplays();
}

void SetupMainDisplay() {
    if (!IsAppModeQXR() || !InitializeOrWarn())
        return;
    const DisplayMode main = OnConnector(Connector::Dvi, kQxrMainMode);
    Apply(std::array{main});
    zel_thread_sleep(kSettleMs);
    zel_log_info(kCategory, "MainDisplay=%7.3fhz", HertzOf(main.displayId));
}

void SetupMainAndSubDisplays() {
    if (!IsAppModeWLK() || !InitializeOrWarn())
        return;
    const DisplayMode main = OnConnector(Connector::DisplayPort, kWlkMainMode);
    const DisplayMode sub = OnConnector(Connector::Hdmi, kWlkSubMode);
    const std::array wanted = {main, sub};
    Apply(wanted);

    const CApplicationConfig& config = GetApplicationConfig();
    if (!config.IsSet(kScreenModeKey) && config.IsSet("env/OVERRIDE_DISPLAY_MODE")) {
        zel_thread_sleep(kSettleMs);
        // A main display still at 60000 skips the custom timing, one at 120000 takes it. The modes
        // are applied a second time once the saved timing has had its 5 s.
        if (GetDisplayMode(main.displayId).refreshRate1K > kCustomTimingAbove) {
            display::SaveCustomTiming(main);
            zel_thread_sleep(kCustomTimingSettleMs);
            Apply(wanted);
        }
    }
    zel_thread_sleep(kSettleMs);
    zel_log_info(kCategory, "MainDisplay=%7.3fhz / SubDisplay=%7.3fhz", HertzOf(main.displayId),
                 HertzOf(sub.displayId));
}

std::vector<Monitor> GetDisplayConfig() {
    return GetActiveDisplayIds(GetFirstPhysicalGpu());
}

std::uint32_t GetFirstPhysicalGpu() {
    // The host has the one card, which drives every display that is plugged in.
    constexpr std::uint32_t kOnlyGpu = 1;
    return display::GetMonitors().empty() ? 0 : kOnlyGpu;
}

std::vector<Monitor> GetActiveDisplayIds(std::uint32_t gpu) {
    if (gpu == 0)
        return {};
    std::vector<Monitor> monitors = display::GetMonitors();
    std::erase_if(monitors, [](const Monitor& monitor) { return !monitor.active; });
    return monitors;
}

std::vector<DisplayMode> ListDisplayModes(std::span<const Monitor> config) {
    std::vector<DisplayMode> modes;
    // Inserting the primary at the front keeps the others in order: 1, 2 (primary), 3 becomes 2,
    // 1, 3.
    for (const Monitor& monitor : config)
        modes.insert(monitor.primary ? modes.begin() : modes.end(), monitor.mode);
    return modes;
}

DisplayMode GetDisplayMode(DisplayId id) {
    const std::vector<DisplayMode> modes = ListDisplayModes(GetDisplayConfig());
    const auto found = std::ranges::find(modes, id, &DisplayMode::displayId);
    return found == modes.end() ? DisplayMode{} : *found;
}

std::vector<DisplayMode> BuildDisplayConfig(std::span<const DisplayMode> wanted) {
    std::vector<Monitor> left = GetDisplayConfig();
    std::vector<DisplayMode> modes;
    for (const DisplayMode& mode : wanted) {
        // Taking the display out of the remaining ones makes it count once: an inactive display,
        // or a second mode for the same one, removes nothing and is skipped. With 1, 2 and 3
        // active and 3 and 7 wanted, the result is 3, 1, 2.
        if (std::erase_if(left, [&](const Monitor& monitor) { return monitor.mode.displayId == mode.displayId; }) > 0)
            modes.push_back(mode);
    }
    for (const Monitor& monitor : left)
        modes.push_back(monitor.mode);
    return modes;
}

}  // namespace NvDisplayConfig
