#pragma once

// Puts the cabinet's displays into the modes that the game is drawn for. Main thread only.

#include <cstdint>
#include <span>
#include <vector>

#include "host/display/monitors.h"

/// Sets every active display's scaling to 100 %. False when one could not be; the others are still set.
bool ResetDisplayDpiScaling();

/// In hertz; 60 when it cannot be found.
double GetMainDisplayRefreshRate();

namespace NvDisplayConfig {

using display::DisplayMode;

/// The step of start-up: starts the driver's library and, unless "debug_env/SCREEN_MODE" is set, sets up the displays
/// of the configured cabinet type.
void SetupDisplays();

/// Each does nothing on the other cabinet type, and waits for the screens to settle.
void SetupMainDisplay();
void SetupMainAndSubDisplays();

/// The active displays, in the driver's order.
std::vector<display::Monitor> GetDisplayConfig();

/// The graphics card that drives the displays, 0 when there is none.
std::uint32_t GetFirstPhysicalGpu();
/// The active displays of that card, in the driver's order; none for card 0.
std::vector<display::Monitor> GetActiveDisplayIds(std::uint32_t gpu);

/// Their modes, the primary display's first.
std::vector<DisplayMode> ListDisplayModes(std::span<const display::Monitor> config);

/// All zeros for a display that is not active.
DisplayMode GetDisplayMode(display::DisplayId id);

/// A mode for every active display, ready to be applied: the wanted ones, of which the first becomes the primary,
/// then the others as they are.
std::vector<DisplayMode> BuildDisplayConfig(std::span<const DisplayMode> wanted);

}  // namespace NvDisplayConfig
