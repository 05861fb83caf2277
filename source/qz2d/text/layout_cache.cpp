#include "qz2d/text/layout_cache.h"

#include <algorithm>
#include <functional>

#include "qz2d/text/glyph_cache.h"
#include "qz2d/text/glyph_strips.h"

namespace {

/// A layout that this many frames have not drawn is forgotten; the cache is swept that often.
constexpr std::uint32_t kFramesKept = 64;
/// Enough for every text of a crowded screen, with those that changed during the frames kept.
constexpr std::size_t kCapacity = 4096;
/// Twice the capacity and a power of two, so that a probe soon meets an empty slot.
constexpr std::size_t kIndexSlots = 8192;
static_assert(kIndexSlots >= 2 * kCapacity && (kIndexSlots & (kIndexSlots - 1)) == 0);
/// The room that a new entry takes at once, for the short texts that come and go while a number rolls.
constexpr std::size_t kRoomForTextBytes = 64;
constexpr std::size_t kRoomForRecords = 16;
/// Entries made together when none is free.
constexpr std::size_t kEntriesMadeAtOnce = 128;

std::size_t HashOf(std::string_view text) {
    return std::hash<std::string_view>()(text);
}

}  // namespace

namespace qz2d {

LayoutCache::LayoutCache() = default;
LayoutCache::~LayoutCache() = default;

std::size_t LayoutCache::FindSlot(std::string_view text) const {
    std::size_t slot = HashOf(text) & (kIndexSlots - 1);
    while (m_index[slot] != kNoEntry && m_entries[static_cast<std::size_t>(m_index[slot])].text != text)
        slot = (slot + 1) & (kIndexSlots - 1);
    return slot;
}

const LayoutCache::Layout* LayoutCache::Find(std::string_view text, std::uint32_t metrics) {
    if (metrics != m_metrics) {
        ForgetAll();
        m_metrics = metrics;
        return nullptr;
    }
    if (m_index.empty())
        return nullptr;
    const Slot found = m_index[FindSlot(text)];
    if (found == kNoEntry)
        return nullptr;
    Entry& entry = m_entries[static_cast<std::size_t>(found)];
    entry.lastUse = m_frame;
    return &entry.layout;
}

bool LayoutCache::IsWorthStoring(std::string_view text) {
    const std::size_t hash = HashOf(text);
    if (std::ranges::find(m_misses, hash) != m_misses.end())
        return true;
    m_misses[m_nextMiss] = hash;
    m_nextMiss = (m_nextMiss + 1) % kMissesKept;
    return false;
}

std::shared_ptr<const GlyphStrips> LayoutCache::Store(std::string_view text, std::span<const Character> records,
                                                      const TextBounds& bounds, const GlyphCache& glyphs) {
    MakeIndex();
    const std::size_t slot = FindSlot(text);
    if (m_index[slot] == kNoEntry && Count() >= kCapacity)
        return nullptr;
    Entry& entry = m_index[slot] == kNoEntry ? TakeFreeEntry(text.size(), records.size())
                                             : m_entries[static_cast<std::size_t>(m_index[slot])];
    m_index[slot] = static_cast<Slot>(&entry - m_entries.data());
    entry.text.assign(text);
    entry.layout.records.assign(records.begin(), records.end());
    entry.layout.bounds = bounds;
    entry.layout.chipsLoaded = glyphs.HasChips(records);
    entry.layout.strips = nullptr;
    entry.lastUse = m_frame;
    entry.held = true;
    if (entry.layout.chipsLoaded) {
        // Strips still queued from before the entry was forgotten are left to the queue.
        if (!entry.strips || entry.strips.use_count() > 1)
            entry.strips = std::make_shared<GlyphStrips>();
        if (FillGlyphStrips(records, glyphs, *entry.strips))
            entry.layout.strips = entry.strips;
    }
    return entry.layout.strips;
}

LayoutCache::Entry& LayoutCache::TakeFreeEntry(std::size_t textBytes, std::size_t records) {
    // The latest forgotten entry that has room enough, else the latest, else the first of a few new ones.
    const auto fits = std::find_if(m_free.rbegin(), m_free.rend(), [&](std::uint32_t index) {
        const Entry& entry = m_entries[index];
        return entry.text.capacity() >= textBytes && entry.layout.records.capacity() >= records;
    });
    if (fits != m_free.rend()) {
        const std::uint32_t index = *fits;
        m_free.erase(std::next(fits).base());
        return m_entries[index];
    }
    if (m_free.empty())
        MakeFreeEntries();
    const std::uint32_t index = m_free.back();
    m_free.pop_back();
    return m_entries[index];
}

void LayoutCache::MakeIndex() {
    if (!m_index.empty())
        return;
    m_index.assign(kIndexSlots, kNoEntry);
    m_free.reserve(kCapacity);
}

void LayoutCache::MakeFreeEntries() {
    // Many at once, while the rolling numbers of a new screen make their first layouts.
    const std::size_t made = std::min(kEntriesMadeAtOnce, kCapacity - m_entries.size());
    for (std::size_t count = 0; count < made; ++count) {
        Entry& entry = m_entries.emplace_back();
        entry.text.reserve(kRoomForTextBytes);
        entry.layout.records.reserve(kRoomForRecords);
        entry.strips = std::make_shared<GlyphStrips>();
        entry.strips->vertices.reserve(kRoomForRecords * kStripVerticesPerGlyph);
        m_free.push_back(static_cast<std::uint32_t>(m_entries.size() - 1));
    }
    std::reverse(m_free.end() - static_cast<std::ptrdiff_t>(made), m_free.end());
}

void LayoutCache::Prepare() {
    MakeIndex();
    if (m_entries.empty())
        MakeFreeEntries();
}

void LayoutCache::ForgetAll() {
    m_free.clear();
    for (std::uint32_t index = 0; index < m_entries.size(); ++index) {
        m_entries[index].held = false;
        m_free.push_back(index);
    }
    std::ranges::fill(m_index, kNoEntry);
}

void LayoutCache::Reindex() {
    std::ranges::fill(m_index, kNoEntry);
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index].held)
            m_index[FindSlot(m_entries[index].text)] = static_cast<Slot>(index);
    }
}

void LayoutCache::EndFrame() {
    if (++m_frame % kFramesKept != 0)
        return;
    bool forgotAny = false;
    for (std::uint32_t index = 0; index < m_entries.size(); ++index) {
        Entry& entry = m_entries[index];
        if (entry.held && m_frame - entry.lastUse >= kFramesKept) {
            entry.held = false;
            m_free.push_back(index);
            forgotAny = true;
        }
    }
    if (forgotAny)
        Reindex();
}

}  // namespace qz2d
