#include "host/vem/find_cache.h"

#include <algorithm>

namespace vem {

std::size_t FindCache::Slot(const Clip& start, std::uint32_t pathHash) {
    // Spreads the ids of neighbouring slots, which differ in their low bits only.
    constexpr std::uint32_t kSpread = 0x9E3779B1u;
    return (pathHash ^ start.id * kSpread) % kEntries;
}

Clip* FindCache::Find(const Clip& start, std::string_view path, std::uint32_t pathHash) const {
    const Entry& entry = m_entries[Slot(start, pathHash)];
    const bool same = entry.start == start.id && entry.treeVersion == start.treeVersion && entry.pathHash == pathHash &&
                      entry.Path() == path;
    // Unchanged below the start means that the clip found is still there, and so still has its id.
    return same && entry.found->id == entry.foundId ? entry.found : nullptr;
}

void FindCache::Store(const Clip& start, std::string_view path, std::uint32_t pathHash, Clip& found) {
    if (path.size() > kLongestPath)
        return;
    Entry& entry = m_entries[Slot(start, pathHash)];
    entry.start = start.id;
    entry.treeVersion = start.treeVersion;
    entry.pathHash = pathHash;
    entry.foundId = found.id;
    entry.found = &found;
    entry.pathLength = static_cast<std::uint8_t>(path.size());
    std::ranges::copy(path, entry.path.begin());
}

}  // namespace vem
