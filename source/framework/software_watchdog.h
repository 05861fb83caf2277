#pragma once

// Guards the boot: unless it is stopped within five minutes, it ends the process without any clean-up.

void StartSoftwareWatchdogThread();

namespace framework {

/// Does nothing when it does not run.
void StopSoftwareWatchdog();

}  // namespace framework
