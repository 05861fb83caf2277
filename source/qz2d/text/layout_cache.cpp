#include "qz2d/text/layout_cache.h"

#include <algorithm>
#include <utility>

namespace {

/// A layout that this many frames have not drawn is forgotten; the cache is swept that often.
constexpr std::uint32_t kFramesKept = 64;
/// Enough for every text of a crowded screen, with those that changed during the frames kept.
constexpr std::size_t kCapacity = 4096;

}  // namespace

namespace qz2d {

const LayoutCache::Layout* LayoutCache::Find(std::string_view text, std::uint32_t metrics) {
    if (metrics != m_metrics) {
        m_entries.clear();
        m_metrics = metrics;
        return nullptr;
    }
    const auto found = m_entries.find(text);
    if (found == m_entries.end())
        return nullptr;
    found->second.lastUse = m_frame;
    return &found->second.layout;
}

bool LayoutCache::IsWorthStoring(std::string_view text) {
    const std::size_t hash = Hash()(text);
    if (std::ranges::find(m_misses, hash) != m_misses.end())
        return true;
    m_misses[m_nextMiss] = hash;
    m_nextMiss = (m_nextMiss + 1) % kMissesKept;
    return false;
}

void LayoutCache::Store(std::string_view text, Layout layout) {
    if (m_entries.size() < kCapacity)
        m_entries.insert_or_assign(std::string(text), Entry{std::move(layout), m_frame});
}

void LayoutCache::EndFrame() {
    if (++m_frame % kFramesKept != 0)
        return;
    std::erase_if(m_entries, [&](const auto& entry) { return m_frame - entry.second.lastUse >= kFramesKept; });
}

}  // namespace qz2d
