/*
 * Copies the process's environment into a map, reads the machine's memory figures from the kernel,
 * and steers the C library's heap through mallopt and malloc_trim.
 */
#include "host/zel/system.h"

#include <malloc.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <string_view>

namespace zel {

std::map<std::string, std::string> ReadProcessEnvironment() {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        // Splits at the first sign only: A=b=c stores b=c under A, and an entry without one gets
        // an empty value.
        const std::size_t equals = text.find('=');
        variables[std::string(text.substr(0, equals))] = equals == text.npos ? "" : text.substr(equals + 1);
    }
    return variables;
}

SystemMemory GetSystemMemory() {
    struct sysinfo system = {};
    sysinfo(&system);
    // The kernel counts in units of this many bytes. Page cache counts as used, for freeram leaves
    // it out.
    const std::uint64_t unit = system.mem_unit;
    return {.totalBytes = unit * system.totalram,
            .usedBytes = unit * (system.totalram - system.freeram),
            .totalSwapBytes = unit * system.totalswap,
            .usedSwapBytes = unit * (system.totalswap - system.freeswap)};
}

void LimitHeapArenas() {
    mallopt(M_ARENA_MAX, kHeapArenas);
}

void ReturnFreeMemory() {
    malloc_trim(0);
}

}  // namespace zel
