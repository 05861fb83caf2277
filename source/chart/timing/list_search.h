#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// A chart's lists are in file order, which need not be sorted. These answer as a walk of the list
// would, but by bisection: a running maximum or minimum is always sorted.
namespace NYLTYPES {

/// Walks forward to the first entry that is not below a key, and answers the entry before it: the
/// first entry when there is none before it, the last when all are below.
template <typename Key>
class SegmentSearch {
public:
    template <typename List, typename KeyOf>
    SegmentSearch(const List& list, KeyOf keyOf) {
        m_maxima.reserve(list.size());
        for (const auto& entry : list) {
            const Key key = std::invoke(keyOf, entry);
            m_maxima.push_back(m_maxima.empty() ? key : std::max(m_maxima.back(), key));
        }
    }

    size_t Find(const Key& key) const {
        const size_t stop = std::ranges::lower_bound(m_maxima, key) - m_maxima.begin();
        return stop == 0 ? 0 : stop - 1;
    }

private:
    std::vector<Key> m_maxima;
};

/// Walks backward to the last entry that is at most a key.
template <typename Key>
class LastAtMostSearch {
public:
    template <typename List, typename KeyOf>
    LastAtMostSearch(const List& list, KeyOf keyOf) : m_minima(list.size()) {
        for (size_t i = list.size(); i-- > 0;) {
            const Key key = std::invoke(keyOf, list[i]);
            m_minima[i] = i + 1 == list.size() ? key : std::min(m_minima[i + 1], key);
        }
    }

    std::optional<size_t> Find(const Key& key) const {
        const size_t stop = std::ranges::upper_bound(m_minima, key) - m_minima.begin();
        return stop == 0 ? std::nullopt : std::optional(stop - 1);
    }

private:
    std::vector<Key> m_minima;
};

}  // namespace NYLTYPES
