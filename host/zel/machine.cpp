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

    void* module = dlopen("dqx.dll", RTLD_LAZY | RTLD_NOLOAD);
    if (!module)
        return step();
    const auto runThroughModule = reinterpret_cast<int (*)(BootStep, int, int)>(dlsym(module, "d_qx0002"));
    const int result = runThroughModule ? runThroughModule(step, kBootModuleArgument, 0) : step();
    dlclose(module);
    return result;
}

}  // namespace zel
