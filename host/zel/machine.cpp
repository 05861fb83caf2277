/*
 * Records what the game asks of its computer in one struct, which GetMachinePreparations shows,
 * and changes no setting of the host. Boot steps go through a function of an already loaded module
 * if there is one.
 */
#include "host/zel/machine.h"

#include <dlfcn.h>

namespace zel {
namespace {

MachinePreparations g_preparations;

}  // namespace

void MakeDpiAware() {
    g_preparations.dpiAware = true;
}

void StartSystemComponents() {
    g_preparations.componentsStarted = true;
}

void SetTimerResolution(int milliseconds) {
    g_preparations.timerResolutionMs = milliseconds;
}

void DisableProcessorIdle() {
    g_preparations.processorIdleDisabled = true;
}

const MachinePreparations& GetMachinePreparations() {
    return g_preparations;
}

int RunBootStep(BootStep step) {
    constexpr int kBootModuleArgument = 1088;

    // The module's function is handed the step as its first argument, and its result is returned
    // in place of the step's own.
    const auto runThroughModule =
        reinterpret_cast<int (*)(BootStep, int, int)>(FindLoadedModuleFunction("dqx.dll", "d_qx0002"));
    return runThroughModule ? runThroughModule(step, kBootModuleArgument, 0) : step();
}

void* FindLoadedModuleFunction(const char* module, const char* function) {
    // RTLD_NOLOAD gives a handle only for a module that is already in the process, so the look-up
    // loads nothing.
    void* handle = dlopen(module, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* found = dlsym(handle, function);
    // The module stays loaded by whoever loaded it; this only gives back the hold that the look-up took.
    dlclose(handle);
    return found;
}

}  // namespace zel
