#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Game {

/// Objects that wait for a time or a scroll position. A frame costs only as much as becomes due in it, however long
/// the chart, and what becomes due together comes out in the order in which it was added.
template <class Object>
class WaitingList {
public:
    void Clear() { *this = {}; }

    void Add(Object* object, float threshold) {
        m_waiting.push_back({object, threshold, m_added++});
        m_sorted = false;
    }

    /// Does the work that the next Release would, for callers who prefer to spend the time while loading: this
    /// includes the room for all that waits to become due at once.
    void Sort() {
        if (m_sorted)
            return;
        std::ranges::sort(m_waiting, std::ranges::greater(), &Entry::threshold);
        m_due.reserve(m_due.size() + m_waiting.size());
        m_sorted = true;
    }

    /// Offers `take` each object whose threshold `isReached`. One that it refuses is offered again next time.
    template <class IsReached, class Take>
    void Release(IsReached isReached, Take take) {
        Sort();
        const std::size_t refused = m_due.size();
        for (; !m_waiting.empty() && isReached(m_waiting.back().threshold); m_waiting.pop_back())
            m_due.push_back(m_waiting.back());
        if (m_due.size() != refused)
            std::ranges::sort(m_due, {}, &Entry::order);
        std::erase_if(m_due, [&](const Entry& entry) { return isReached(entry.threshold) && take(entry.object); });
    }

private:
    struct Entry {
        Object* object;
        float threshold;
        std::size_t order;
    };

    std::vector<Entry> m_waiting;  ///< the next to be due is last
    std::vector<Entry> m_due;
    std::size_t m_added = 0;
    bool m_sorted = true;
};

}  // namespace Game
