#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <optional>

#include "host/zel/thread.h"

namespace Video {

/// What a push does when the queue is full.
enum class OverflowPolicy { Block, Reject, DropOldest };

/// A queue between threads that can hold an end marker. Once that is at the front, nothing goes in or out.
template <typename T>
class BoundedQueue {
public:
    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

    explicit BoundedQueue(std::size_t capacity = kUnlimited, OverflowPolicy policy = OverflowPolicy::Block)
        : m_capacity(capacity), m_policy(policy) {}

    /// The end marker counts.
    std::size_t Size() const {
        const std::scoped_lock lock(m_mutex);
        return m_entries.size();
    }
    bool IsFull() const { return Size() >= m_capacity; }

    bool IsEndAtFront() const {
        const std::scoped_lock lock(m_mutex);
        return !m_entries.empty() && !m_entries.front();
    }

    bool Push(T item) {
        std::unique_lock lock(m_mutex);
        if (IsEndAtFront() || (IsFull() && m_policy == OverflowPolicy::Reject))
            return false;
        if (IsFull() && m_policy == OverflowPolicy::DropOldest)
            TryPop();
        m_changed.Wait(lock, [this] { return !IsFull(); });
        m_entries.emplace_back(std::move(item));
        m_changed.NotifyAll();
        return true;
    }

    /// Needs no room.
    void PushEnd() {
        const std::scoped_lock lock(m_mutex);
        m_entries.emplace_back();
        m_changed.NotifyAll();
    }

    std::optional<T> TryPop() {
        const std::scoped_lock lock(m_mutex);
        if (m_entries.empty() || IsEndAtFront())
            return std::nullopt;
        std::optional<T> item = std::move(m_entries.front());
        m_entries.pop_front();
        m_changed.NotifyAll();
        return item;
    }

    /// Waits for an item; nothing at the end marker.
    std::optional<T> Pop() {
        std::unique_lock lock(m_mutex);
        m_changed.Wait(lock, [this] { return !m_entries.empty(); });
        return TryPop();
    }

private:
    mutable zel::Mutex m_mutex;
    zel::Condition m_changed;
    std::size_t m_capacity;
    OverflowPolicy m_policy;
    std::deque<std::optional<T>> m_entries;
};

}  // namespace Video
