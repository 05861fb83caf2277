#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// A model of the displays that are plugged into the cabinet. The game reads and configures these;
/// the user's desktop is never touched. Any thread may call.
namespace display {

using DisplayId = std::uint32_t;
inline constexpr DisplayId kNoDisplay = 0;

enum class Connector : std::uint8_t { Hdmi = 4, Dvi = 5, DisplayPort = 7 };

struct DisplayMode {
    DisplayId displayId = kNoDisplay;
    std::uint32_t width = 0;  ///< Before the rotation.
    std::uint32_t height = 0;
    std::uint32_t rotation = 0;       ///< Degrees.
    std::uint32_t refreshRate1K = 0;  ///< Thousandths of a hertz.
    bool operator==(const DisplayMode&) const = default;
};

/// The scaling of a display, in steps from the recommended one.
struct DpiScale {
    int minimum = 0;
    int current = 0;
    int maximum = 0;
};

struct Monitor {
    Connector connector = Connector::Dvi;
    /// Like "MONITOR\QMD1060\0001"; the second part is the hardware id.
    std::string deviceId;
    DisplayMode mode;
    std::uint32_t maxRefreshRate1K = 0;
    DpiScale dpi;
    bool active = true;
    bool primary = false;
    /// A reduced-blanking timing has been saved for it.
    bool customTiming = false;
};

/// The older cabinet has one display at 60 Hz; the newer one has one at 120 Hz and the touch screen.
enum class Cabinet : std::uint8_t { Qxr, Wlk };
std::vector<Monitor> CabinetMonitors(Cabinet cabinet);

/// Plugs these in, in place of what was there (at first the older cabinet's). For the launcher,
/// the driver and tests. Without `configurable` the driver's configuration library does not start.
void InstallMonitors(std::vector<Monitor> monitors, bool configurable = true);

/// Every connected display, in the driver's order.
std::vector<Monitor> GetMonitors();

/// Starts the driver's configuration library, unless it runs already.
bool InitializeConfiguration();

/// Applies one mode to each display named and makes the first the primary. All or nothing: false
/// when a display is unknown or cannot show its mode.
bool ApplyModes(std::span<const DisplayMode> modes);

/// Tries and saves a reduced-blanking timing for this mode.
bool SaveCustomTiming(const DisplayMode& mode);

bool SetDpiScale(DisplayId display, int step);

/// A full-screen mode as the graphics device sees it, that is, after the rotation.
struct ScreenMode {
    int width = 0;
    int height = 0;
    int hertz = 0;
    bool operator==(const ScreenMode&) const = default;
};

/// The number of active displays. Adapter 0 drives the primary one.
int AdapterCount();

/// The mode that an adapter is in.
std::optional<ScreenMode> CurrentScreenMode(int adapter);

/// The modes that an adapter offers, all at its current rate; none for an adapter that does not exist.
std::vector<ScreenMode> AdapterModes(int adapter);

}  // namespace display
