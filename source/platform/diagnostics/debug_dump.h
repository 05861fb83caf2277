#pragma once

// The debug dump: the last 64 diagnostic lines and the name of what runs now, kept in memory and written to a file
// on a crash or on request. Any thread may add to it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Switches dumping on and clears both rings. Until then, and after `DebugDumpStop`, no file is written.
void DebugDumpStart();
void DebugDumpStop();

}  // namespace platform

/// Adds the first line of the text, at most 255 bytes, and returns the slot of the next one.
[[gnu::format(printf, 1, 2)]] int DebugDumpPrintf(const char* format, ...);

/// Names the code that runs now.
[[gnu::format(printf, 1, 2)]] void DebugDumpSetContext(const char* format, ...);
void DebugDumpSetContextText(std::string_view text);

namespace platform {

/// The online service's connection status, or nothing when it cannot be had. It is handed in whenever it changes
/// because a crash handler cannot ask for it.
void DebugDumpSetServiceStatus(std::optional<std::array<std::int32_t, 3>> status);

}  // namespace platform

/// Marks the last line as an anomaly, so that the next upload writes and sends a dump.
void DebugDumpMarkDelayed();

namespace platform {

int DebugDumpGetPendingCount();

}  // namespace platform

void DebugDumpWrite();

namespace platform {

/// The same as `DebugDumpPrintf` and `DebugDumpWrite`, but safe in a signal handler.
void DebugDumpWriteAfterCrash(std::string_view line);

}  // namespace platform

/// The dump file; "debug/dump/qmrw.txt" at first.
void DebugDumpSetPath(std::string_view path);

namespace platform {

std::string DebugDumpGetPath();

/// Numbers the next dump 1 again, once the last one has been handed over.
void DebugDumpRestartSequence();

}  // namespace platform

/// The 32 latest steps of the scene framework, cleared whenever a sequence attaches.
[[gnu::format(printf, 1, 2)]] void SceneBreadcrumbPrintf(const char* format, ...);

namespace platform {

void SceneBreadcrumbClear();
/// Newest first.
std::vector<std::string> GetSceneBreadcrumbs();

}  // namespace platform
