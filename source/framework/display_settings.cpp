/*
 * Turns an event switch into a request to the renderer, leaving the current state untouched.
 */
#include "framework/display_settings.h"

#include "gamedata/switches/event_params.h"
#include "platform/config.h"

void ApplyWlkEventDisplayFlag() {
    framework::DisplaySettings& settings = framework::GetDisplaySettings();
    const bool wanted = IsEventEnabled(EventSwitchId::SUBMONITOR_VSYNC_ENABLE);
    // A pending request for false also counts as set, so it is not replaced.
    if (IsAppModeWLK() && wanted != settings.subScreenVsync && !settings.requestedSubScreenVsync)
        settings.requestedSubScreenVsync = wanted;
}
