#pragma once

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>

namespace QZ2D {

/// Layers or sprites at fixed addresses. A slot is free while its object is not created.
template <class Object, int Count>
struct SlotTable {
    /// Runs `create` on the first free slot. Nothing when the table is full, null when the object was not created.
    std::optional<Object*> CreateInFreeSlot(const auto& create) {
        const std::scoped_lock lock(mutex);
        const auto free = std::ranges::find_if(slots, [](const Object& slot) { return !slot.IsCreated(); });
        if (free == slots.end())
            return std::nullopt;
        create(*free);
        return free->IsCreated() ? &*free : nullptr;
    }

    void DestroyAll() {
        for (Object& slot : slots)
            slot.Destroy();
    }

    std::mutex mutex;
    std::array<Object, Count> slots;
};

}  // namespace QZ2D
