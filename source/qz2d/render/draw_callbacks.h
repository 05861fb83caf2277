#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "qz2d/types.h"

namespace vem {
struct RenderCallbacks;
}

/// Lets the game draw with the device at a given depth among the layers. While a group is drawn the levels, which
/// are the priorities, are passed from 200 down to 0.
namespace QZ2D {

enum class DrawList {
    Group,      ///< Before all layers of the group.
    PreLevel,   ///< For each level, before the layers of that priority.
    PostLevel,  ///< For each level, after the layers of that priority.
    End,        ///< After all layers and levels.
};

/// Gets the level; -1 on the lists that have none. It must not add or remove callbacks.
using DrawCallback = std::function<void(int level)>;
/// One flag for each level, which may change on any thread.
using LevelFlags = std::array<std::atomic<bool>, kBackPriority + 1>;

/// Keeps a callback registered for as long as it lives.
class DrawHook {
public:
    DrawHook() = default;
    explicit DrawHook(std::uint64_t id) : m_id(id) {}
    DrawHook(DrawHook&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    DrawHook& operator=(DrawHook other) noexcept {
        std::swap(m_id, other.m_id);
        return *this;
    }
    ~DrawHook();

    explicit operator bool() const { return m_id != 0; }

private:
    std::uint64_t m_id = 0;
};

/// `key` is the group whose drawing calls it. Callbacks of one list run in the order in which they were added.
/// Nothing is registered once the engine has stopped. Any thread may add and remove.
///
/// Given `levels`, which must outlive the hook, a callback of a level list runs only at the levels whose flag is
/// set: a callback that has nothing to draw at most levels is then passed over without being called.
[[nodiscard]] DrawHook AddDrawCallback(DrawList list, int key, DrawCallback callback,
                                       const LevelFlags* levels = nullptr);
[[nodiscard]] inline DrawHook AddPostLevelCallback(int key, DrawCallback callback, const LevelFlags* levels = nullptr) {
    return AddDrawCallback(DrawList::PostLevel, key, std::move(callback), levels);
}

// For the engine's start and stop.
void InstallDrawOrderHooks(vem::RenderCallbacks& table);
void RemoveDrawOrderHooks(vem::RenderCallbacks& table);

}  // namespace QZ2D
