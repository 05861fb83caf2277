#pragma once

#include <optional>
#include <string>

/// Files and the debug log for the model code. Any thread may call.
namespace LAppPlatform {

/// Nothing, with a warning, for a file that cannot be read.
std::optional<std::string> LoadFile(const std::string& path);
/// Cut to 255 characters.
[[gnu::format(printf, 1, 2)]] void Log(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void Warn(const char* format, ...);

}  // namespace LAppPlatform
