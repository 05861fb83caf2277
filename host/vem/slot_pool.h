#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace vem {

/// Objects at fixed addresses, named by positive 31-bit ids that go stale when the object is given back.
/// T has a member `std::uint32_t id`; a recycled object keeps its other members, and so their storage.
template <class T, int IndexBits>
class SlotPool {
public:
    /// Null when the pool is full.
    T* Take() {
        if (m_free.empty() && !Grow())
            return nullptr;
        const std::uint32_t index = m_free.front();
        m_free.pop_front();
        Slot& slot = *m_slots[index];
        slot.generation = slot.generation % kLastGeneration + 1;
        slot.object.id = slot.generation << IndexBits | index;
        return &slot.object;
    }

    // Slots are reused in turn, so that it takes very long for an id to come round again.
    void Give(T& object) {
        m_free.push_back(object.id & kIndexMask);
        object.id = 0;
    }

    T* Find(std::uint32_t id) const {
        const std::uint32_t index = id & kIndexMask;
        if (id == 0 || index >= m_slots.size() || m_slots[index]->object.id != id)
            return nullptr;
        return &m_slots[index]->object;
    }

    void Reserve(std::size_t count) {
        while (m_slots.size() < count && Grow()) {
        }
    }

private:
    static constexpr std::uint32_t kIndexMask = (1u << IndexBits) - 1;
    static constexpr std::uint32_t kLastGeneration = (1u << (31 - IndexBits)) - 1;

    struct Slot {
        T object;
        std::uint32_t generation = 0;
    };

    bool Grow() {
        if (m_slots.size() > kIndexMask)
            return false;
        m_free.push_back(static_cast<std::uint32_t>(m_slots.size()));
        m_slots.push_back(std::make_unique<Slot>());
        return true;
    }

    std::vector<std::unique_ptr<Slot>> m_slots;
    std::deque<std::uint32_t> m_free;
};

}  // namespace vem
