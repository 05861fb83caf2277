#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace qz2d {

/// A hash table that takes all of its memory at once, and whose values stay where they are until it is cleared.
template <class Value>
class GlyphTable {
public:
    explicit GlyphTable(std::size_t capacity) : m_capacity(capacity), m_buckets(std::bit_ceil(capacity + 1)) {
        m_entries.reserve(capacity);
    }

    const Value* Find(std::uint64_t key) const {
        for (std::uint32_t link = m_buckets[BucketOf(key)]; link != kEnd; link = m_entries[link - 1].next)
            if (m_entries[link - 1].key == key)
                return &m_entries[link - 1].value;
        return nullptr;
    }

    /// Hides an earlier value of the key. A full table stores nothing.
    void Insert(std::uint64_t key, const Value& value) {
        if (IsFull())
            return;
        std::uint32_t& head = m_buckets[BucketOf(key)];
        m_entries.push_back({key, head, value});
        head = static_cast<std::uint32_t>(m_entries.size());
    }

    void Clear() {
        m_entries.clear();
        std::ranges::fill(m_buckets, kEnd);
    }

    std::size_t Count() const { return m_entries.size(); }
    bool IsFull() const { return Count() >= m_capacity; }

private:
    /// A link is an entry's index plus one.
    static constexpr std::uint32_t kEnd = 0;

    struct Entry {
        std::uint64_t key;
        std::uint32_t next;
        Value value;
    };

    std::size_t BucketOf(std::uint64_t key) const {
        constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
        return key * kGoldenRatio >> 40 & (m_buckets.size() - 1);
    }

    std::size_t m_capacity;
    std::vector<std::uint32_t> m_buckets;
    std::vector<Entry> m_entries;
};

}  // namespace qz2d
