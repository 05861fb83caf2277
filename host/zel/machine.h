#pragma once

// How the game prepares a cabinet's computer for itself. This host runs on somebody's own machine: it notes each
// request and changes nothing.

namespace zel {

struct MachinePreparations {
    bool dpiAware = false;
    bool componentsStarted = false;  ///< The system's component and media libraries.
    int timerResolutionMs = 0;
    bool processorIdleDisabled = false;
};

void MakeDpiAware();
void StartSystemComponents();
void SetTimerResolution(int milliseconds);
void DisableProcessorIdle();
const MachinePreparations& GetMachinePreparations();

/// A function of a module that the process has loaded already, both found by name; null when either is missing.
void* FindLoadedModuleFunction(const char* module, const char* function);

/// Gives 0 for success.
using BootStep = int (*)();

/// Runs a device's boot step through the platform's boot module when the process has that loaded, else directly.
int RunBootStep(BootStep step);

}  // namespace zel
