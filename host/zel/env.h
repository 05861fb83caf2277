#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the platform tells the game about the cabinet. The launcher fills it in before the game starts.

/// A text such as "/env/profile/soft_id_code" or "/env/boot/version".
std::optional<std::string> zel_env_read_string(std::string_view path);
/// Whether the text is set; unlike reading it, this copies nothing, so it may be asked every frame.
bool zel_env_has_string(std::string_view path);
/// The text's character at the place, without copying the text; none when the text is not set or shorter.
std::optional<char> zel_env_read_char(std::string_view path, std::size_t place);

struct ZelHeapStats {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
    std::uint64_t leastFreeBytes = 0;  ///< The lowest freeBytes that any call has seen.
    std::uint64_t largestFreeBlock = 0;
    std::uint64_t blockCount = 0;
};

/// The state of the process's heap.
ZelHeapStats zel_heap_get_stats();

namespace zel {

void SetEnvString(std::string_view path, std::string_view text);

/// Entries from the command line, which the game adds to its configuration map after its own sources.
using ConfigOverrides = std::vector<std::pair<std::string, std::string>>;
void SetConfigOverrides(ConfigOverrides overrides);
ConfigOverrides GetConfigOverrides();

/// Forgets all texts and overrides.
void ClearEnv();

/// Asks the game to leave its main loop, as closing its window does. Safe in a signal handler.
void RequestQuit(bool quit = true);
bool IsQuitRequested();

/// A seed for a random engine that need not agree with other cabinets: from the system's entropy or, once
/// FixSeeds was called, the next of a repeatable series.
std::uint32_t NewSeed();
void FixSeeds(std::uint32_t first);

}  // namespace zel
