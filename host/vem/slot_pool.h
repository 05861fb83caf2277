#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
        if (m_freeCount == 0 && !Grow())
            return nullptr;
        const std::uint32_t index = m_free[m_firstFree];
        m_firstFree = (m_firstFree + 1) % m_free.size();
        --m_freeCount;
        Slot& slot = *m_slots[index];
        slot.generation = slot.generation % kLastGeneration + 1;
        slot.object.id = slot.generation << IndexBits | index;
        return &slot.object;
    }

    // Slots are reused in turn, so that it takes very long for an id to come round again.
    void Give(T& object) {
        PushFree(object.id & kIndexMask);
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
        m_slots.push_back(std::make_unique<Slot>());
        if (m_free.size() < m_slots.size()) {
            // Room for every slot at once, in the same turn.
            std::vector<std::uint32_t> free(std::max<std::size_t>(m_free.size() * 2, kFirstRoom));
            for (std::size_t i = 0; i < m_freeCount; ++i)
                free[i] = m_free[(m_firstFree + i) % m_free.size()];
            m_free = std::move(free);
            m_firstFree = 0;
        }
        PushFree(static_cast<std::uint32_t>(m_slots.size() - 1));
        return true;
    }

    void PushFree(std::uint32_t index) {
        m_free[(m_firstFree + m_freeCount) % m_free.size()] = index;
        ++m_freeCount;
    }

    static constexpr std::size_t kFirstRoom = 64;

    std::vector<std::unique_ptr<Slot>> m_slots;
    /// The free slots in turn, a ring from m_firstFree that has room for every slot, so that taking and giving back
    /// allocate nothing.
    std::vector<std::uint32_t> m_free;
    std::size_t m_firstFree = 0;
    std::size_t m_freeCount = 0;
};

}  // namespace vem
