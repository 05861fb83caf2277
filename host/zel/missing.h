#pragma once

#include <string>
#include <string_view>
#include <vector>

// The game skips art and sound that it cannot find. This list is how the test driver learns of it.

namespace zel {

/// Notes that something was asked for in vain. `kind` is "package", "symbol", "clip", "label", "picture", "sound" or
/// "font".
void ReportMissing(std::string_view kind, std::string_view name);

/// Each distinct report as "<kind> <name>", sorted.
std::vector<std::string> MissingReports();
void ClearMissingReports();

}  // namespace zel
