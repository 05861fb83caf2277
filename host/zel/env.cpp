/*
 * Holds the process's texts, overrides, seed series and lowest free heap figure in globals under
 * one mutex, and hands out copies, so that a caller keeps no reference into them. The quit flag is
 * a separate atomic, because a signal handler may set it while the interrupted thread holds the
 * mutex. A text that is not set reads as nothing.
 */
#include "host/zel/env.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <random>

namespace {

std::mutex g_lock;
std::map<std::string, std::string, std::less<>> g_texts;
zel::ConfigOverrides g_overrides;
std::optional<std::mt19937> g_fixedSeeds;
// Starts at the maximum so that the first call to zel_heap_get_stats replaces it.
std::uint64_t g_leastFreeBytes = std::numeric_limits<std::uint64_t>::max();
std::atomic<bool> g_quitRequested;

}  // namespace

std::optional<std::string> zel_env_read_string(std::string_view path) {
    const std::scoped_lock lock(g_lock);
    const auto found = g_texts.find(path);
    return found == g_texts.end() ? std::nullopt : std::optional(found->second);
}

bool zel_env_has_string(std::string_view path) {
    const std::scoped_lock lock(g_lock);
    return g_texts.contains(path);
}

std::optional<char> zel_env_read_char(std::string_view path, std::size_t place) {
    const std::scoped_lock lock(g_lock);
    const auto found = g_texts.find(path);
    return found == g_texts.end() || found->second.size() <= place ? std::nullopt : std::optional(found->second[place]);
}

ZelHeapStats zel_heap_get_stats() {
    const auto heap = mallinfo2();
    const std::scoped_lock lock(g_lock);
    g_leastFreeBytes = std::min<std::uint64_t>(g_leastFreeBytes, heap.fordblks);
    // arena leaves out the blocks that malloc mapped one by one, so hblkhd adds them.
    return {.totalBytes = heap.arena + heap.hblkhd,
            .freeBytes = heap.fordblks,
            .leastFreeBytes = g_leastFreeBytes,
            .largestFreeBlock = heap.keepcost,
            .blockCount = heap.ordblks + heap.hblks};
}

namespace zel {

void SetEnvString(std::string_view path, std::string_view text) {
    const std::scoped_lock lock(g_lock);
    g_texts[std::string(path)] = text;
}

void SetConfigOverrides(ConfigOverrides overrides) {
    const std::scoped_lock lock(g_lock);
    g_overrides = std::move(overrides);
}

ConfigOverrides GetConfigOverrides() {
    const std::scoped_lock lock(g_lock);
    return g_overrides;
}

// The seed series, the quit request and the lowest free figure stay as they are.
void ClearEnv() {
    const std::scoped_lock lock(g_lock);
    g_texts.clear();
    g_overrides.clear();
}

void RequestQuit(bool quit) {
    g_quitRequested = quit;
}

bool IsQuitRequested() {
    return g_quitRequested;
}

std::uint32_t NewSeed() {
    const std::scoped_lock lock(g_lock);
    return static_cast<std::uint32_t>(g_fixedSeeds ? (*g_fixedSeeds)() : std::random_device()());
}

// Calling it again with the same number restarts the series, because the engine is built anew.
void FixSeeds(std::uint32_t first) {
    const std::scoped_lock lock(g_lock);
    g_fixedSeeds.emplace(first);
}

}  // namespace zel
