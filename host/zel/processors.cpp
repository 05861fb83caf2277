#include "host/zel/processors.h"

#include <sched.h>

namespace zel {
namespace {

cpu_set_t ReadAllowedProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    return allowed;
}

// Read as the process loads, before any thread has been bound.
const cpu_set_t g_allowed = ReadAllowedProcessors();

}  // namespace

int CurrentProcessor() {
    return sched_getcpu();
}

bool BindThread(int thread, int processor) {
    cpu_set_t set = g_allowed;
    if (processor != kAnyProcessor) {
        CPU_ZERO(&set);
        CPU_SET(processor, &set);
    }
    return sched_setaffinity(thread, sizeof set, &set) == 0;
}

}  // namespace zel
