#pragma once

#include <cstdint>
#include <optional>

namespace framework {

/// What the scenes may ask of the application's renderer. Main thread only.
struct DisplaySettings {
    static constexpr std::uint32_t kDefaultClearColor = 0xFF000000;

    /// What the main screen is cleared with, as ARGB.
    std::uint32_t clearColor = kDefaultClearColor;
    /// Whether the sub screen waits for its vertical blank now. Only the renderer writes it.
    bool subScreenVsync = false;
    /// When set, the display is set up again at the end of the frame, with this for `subScreenVsync`.
    std::optional<bool> requestedSubScreenVsync;
};

inline DisplaySettings& GetDisplaySettings() {
    static DisplaySettings settings;
    return settings;
}

}  // namespace framework

/// On the WLK cabinet, asks for the sub screen's vertical sync to follow the service's event switch.
void ApplyWlkEventDisplayFlag();
