#pragma once

// The crash reporter. When any thread faults, throws past its end or logs at fatal level, the place and the last 64
// breadcrumbs go to the report file and the debug dump is written; then the process ends as it would have anyway.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kCrashReportFile = "debug/dump/exception.txt";

/// Where the scene framework stood, for the debug dump.
struct CrashPosition {
    int attachDepth = 0;
    int updateCount = 0;
};

}  // namespace platform

/// Call it once the state folder is mounted. `getPosition` runs inside a signal handler: it may only read variables.
void CrashReportInstall(platform::CrashPosition (*getPosition)() = nullptr);

namespace platform {

/// Puts the previous handlers back, as is needed before the game's library is unloaded.
void CrashReportUninstall();

/// The breadcrumbs that a report would hold now, newest first.
std::vector<std::string> GetCrashBreadcrumbs();

}  // namespace platform

/// Adds a breadcrumb of at most 63 bytes. Any thread may call these.
[[gnu::format(printf, 1, 2)]] void CrashReportPrintf(const char* format, ...);
[[gnu::format(printf, 1, 0)]] void CrashReportVPrintf(const char* format, va_list arguments);

/// Reports a failed allocation and returns. A failing `new` is reported by itself, with the size 0.
void CrashReportOutOfMemory(std::size_t size);

/// The handler for `log_change_abort`: ends the process with a report.
[[noreturn]] void AbortOnFatalLog();
