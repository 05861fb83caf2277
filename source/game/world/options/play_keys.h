#pragma once

#include "framework/sub_monitor.h"
#include "io/input.h"

namespace Game {

/// Whether a key that changes an option during a play was just pressed, on the pad or on the sub-monitor's frame.
inline bool IsPlayKeyTriggered(int key) {
    const framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
    return IOUtility::IsTenKeyTriggered(key) || (subMonitor && subMonitor->GetTriggeredFrameKey() == key);
}

}  // namespace Game
