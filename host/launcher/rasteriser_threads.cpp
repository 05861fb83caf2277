/*
 * Derives the software rasteriser's thread count from the processors this process may use, and
 * passes it on through the environment.
 */
#include "host/launcher/rasteriser_threads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace launcher {

int RasteriserThreadsFor(int processors) {
    return std::max(processors - 1, 0);
}

void ChooseRasteriserThreads() {
    if (std::getenv(kRasteriserThreadsVariable))
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    // The affinity mask counts, not the machine: 4 allowed processors of 16 give "3", and a single
    // one gives "0".
    const std::string threads = std::to_string(RasteriserThreadsFor(CPU_COUNT(&allowed)));
    setenv(kRasteriserThreadsVariable, threads.c_str(), 0);
}

}  // namespace launcher
