#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace Nvc {

/// A queue between two threads that never waits. Closing it tells the taker that nothing more will come.
template <typename T>
class GuardedQueue {
public:
    /// False, with the item dropped, once it is closed.
    bool Push(T item) {
        const std::scoped_lock lock(m_mutex);
        if (!m_closed)
            m_items.push_back(std::move(item));
        return !m_closed;
    }

    std::optional<T> Front() const {
        const std::scoped_lock lock(m_mutex);
        return m_items.empty() ? std::nullopt : std::optional(m_items.front());
    }

    std::optional<T> Pop() {
        const std::scoped_lock lock(m_mutex);
        if (m_items.empty())
            return std::nullopt;
        std::optional item(std::move(m_items.front()));
        m_items.pop_front();
        return item;
    }

    std::size_t Size() const {
        const std::scoped_lock lock(m_mutex);
        return m_items.size();
    }

    void Close() {
        const std::scoped_lock lock(m_mutex);
        m_closed = true;
    }

    bool IsClosedAndEmpty() const {
        const std::scoped_lock lock(m_mutex);
        return m_closed && m_items.empty();
    }

    /// Empty and open again.
    void Clear() {
        const std::scoped_lock lock(m_mutex);
        m_items.clear();
        m_closed = false;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<T> m_items;
    bool m_closed = false;
};

}  // namespace Nvc
