/*
 * Runs the game's callbacks at set depths while the player draws its layers. One registry holds
 * the callbacks by group and list, and gives a group a draw object with its first callback; when
 * the player reaches that object, the registry learns which group is being drawn. Hooks in the
 * player's render table report the draw orders, and the registry then runs the lists of the levels
 * passed since the last report, counting down. Callbacks may be added before the hooks are
 * installed, but the level and end lists run only once they are.
 */
#include "qz2d/render/draw_callbacks.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "host/vem/callbacks.h"
#include "host/vem/vem.h"
#include "qz2d/immortal.h"
#include "qz2d/render/custom_draw.h"
#include "qz2d/types.h"

namespace QZ2D {
namespace {

constexpr int kNone = -1;
constexpr int kBackLevel = static_cast<int>(kBackPriority);
constexpr int kLargestKey = 0x7FFFFFF;

/// Follows the player's progress through a render and runs the callbacks that it passes.
class DrawCallbackRegistry {
public:
    // Ids start at 1, so that 0 can tell the hook that nothing was registered.
    std::uint64_t Add(DrawList list, int key, DrawCallback callback, const LevelFlags* levels) {
        const std::scoped_lock lock(m_mutex);
        if (!callback || !m_enabled)
            return 0;
        m_lists[key][static_cast<std::size_t>(list)].push_back({++m_lastId, std::move(callback), levels});
        if (!m_groupObjects.contains(key))
            m_groupObjects[key] = CreateCallbackObject(key);
        return m_lastId;
    }

    void Remove(std::uint64_t id) {
        const std::scoped_lock lock(m_mutex);
        for (auto& [key, lists] : m_lists)
            for (auto& entries : lists)
                std::erase_if(entries, [&](const Entry& entry) { return entry.id == id; });
    }

    void Install(vem::RenderCallbacks& table) {
        const std::scoped_lock lock(m_mutex);
        m_enabled = true;
        // A second call only enables adding again. If the table were saved twice, m_previous would
        // hold these very hooks and each would call itself without end.
        if (std::exchange(m_hooked, true))
            return;
        m_previous = table;
        table.beginRender = [] { Get().OnRenderBegin(); };
        table.priority = [](int drawOrder) { Get().OnDrawOrder(drawOrder); };
        table.endRender = [] { Get().OnRenderEnd(); };
    }

    void Uninstall(vem::RenderCallbacks& table) {
        const std::scoped_lock lock(m_mutex);
        if (std::exchange(m_hooked, false))
            table = m_previous;
        m_enabled = false;
        // The hooks that owners still hold now match nothing when they are removed. m_lastId is
        // not reset, so an old hook cannot remove a callback added after a later Install.
        m_lists = {};
        for (const auto& [key, object] : m_groupObjects)
            vem_object_destroy(object);
        m_groupObjects.clear();
    }

    static DrawCallbackRegistry& Get() {
        static auto& registry = MakeImmortal<DrawCallbackRegistry>();
        return registry;
    }

private:
    struct Entry {
        std::uint64_t id;
        DrawCallback callback;
        const LevelFlags* levels;

        bool RunsAt(int level) const {
            // Levels outside 0 to 200 have no flag to index, so the group and end lists, which are
            // called with -1, run whatever the flags say.
            return !levels || level < 0 || level > kBackLevel ||
                   (*levels)[static_cast<std::size_t>(level)].load(std::memory_order_relaxed);
        }
    };
    using Lists = std::array<std::vector<Entry>, 4>;

    struct Progress {
        int key = kNone;
        int level = kBackLevel + 1;
    };

    /// At draw order 0 it comes before all layers of its group, and so tells which group is being drawn.
    vem::LayerHandle CreateCallbackObject(int key) {
        const auto object =
            vem_draw_object_create(MakeDrawKind(CustomDrawType::Callback, std::clamp(key, 0, kLargestKey)));
        const CallbackBlock block{OnCallbackObject, this};
        vem_layer_set_effect_block(object, &block, sizeof block);
        if (vem_layer_set_group(object, key) < 0)
            vem_layer_set_flags(object, vem::kLayerVisible, 0);
        return object;
    }

    static void OnCallbackObject(void* context, std::uint32_t kind) {
        auto& self = *static_cast<DrawCallbackRegistry*>(context);
        // Key 3 was packed as 3 << 11 | 5 << 1 | 1 = 6155, and 6155 >> 11 gives 3 again. The level
        // and end lists are taken from this group from here on.
        self.m_progress.key = static_cast<int>(kind >> kCustomDrawKeyShift);
        self.Run(DrawList::Group, kNone);
    }

    void OnRenderBegin() {
        // A render started by a callback begins with no group and at level 201. OnRenderEnd puts
        // the outer render's progress back, so the two must come in pairs.
        m_interrupted.push_back(std::exchange(m_progress, {}));
        m_previous.beginRender();
    }

    void OnDrawOrder(int drawOrder) {
        RunLevelCallbacks(kFrontDrawOrder - drawOrder);
        m_previous.priority(drawOrder);
    }

    void OnRenderEnd() {
        // Levels that no layer reached still get their callbacks, down to the post callbacks of
        // level 0, before the end list runs.
        RunLevelCallbacks(kNone);
        Run(DrawList::End, kNone);
        m_previous.endRender();
        m_progress = m_interrupted.back();
        m_interrupted.pop_back();
    }

    // The lock makes an owner on another thread wait until its callback has returned. It is taken once for all
    // the levels that a draw order passes, which are most of them at the group's first layer.
    void RunLevelCallbacks(int lastLevel) {
        const std::scoped_lock lock(m_mutex);
        const Lists* lists = ListsOfDrawnGroup();
        // Each step ends one level and begins the next. From 201, a call for level 198 runs pre
        // 200, post 200, pre 199, post 199 and pre 198, and leaves the count at 197; post 198
        // waits for the next call. A level above the count runs nothing, so none is repeated.
        for (; m_progress.level >= std::max(lastLevel, kNone); --m_progress.level) {
            if (!lists)
                continue;
            const int level = m_progress.level;
            if (level < kBackLevel)
                Run(*lists, DrawList::PostLevel, level + 1);
            if (level >= 0 && level <= kBackLevel)
                Run(*lists, DrawList::PreLevel, level);
        }
    }

    void Run(DrawList list, int level) {
        const std::scoped_lock lock(m_mutex);
        if (const Lists* lists = ListsOfDrawnGroup())
            Run(*lists, list, level);
    }

    static void Run(const Lists& lists, DrawList list, int level) {
        // A callback that added to this list could move the entries under the loop, and the lock
        // does not hold back its own thread.
        for (const Entry& entry : lists[static_cast<std::size_t>(list)])
            if (entry.RunsAt(level))
                entry.callback(level);
    }

    const Lists* ListsOfDrawnGroup() const {
        const auto found = m_progress.key == kNone ? m_lists.end() : m_lists.find(m_progress.key);
        return found == m_lists.end() ? nullptr : &found->second;
    }

    // Recursive because callbacks run with it held, and a render that one of them starts locks it
    // again.
    std::recursive_mutex m_mutex;
    bool m_enabled = true;
    bool m_hooked = false;
    std::uint64_t m_lastId = 0;
    // Each group's lists; a group's entry stays once made, so that it may be held while its callbacks run.
    std::map<int, Lists> m_lists;
    std::map<int, vem::LayerHandle> m_groupObjects;
    vem::RenderCallbacks m_previous;
    // Only the main thread renders. A callback may start a render of its own.
    Progress m_progress;
    std::vector<Progress> m_interrupted;
};

}  // namespace

DrawHook::~DrawHook() {
    if (m_id != 0)
        DrawCallbackRegistry::Get().Remove(m_id);
}

DrawHook AddDrawCallback(DrawList list, int key, DrawCallback callback, const LevelFlags* levels) {
    return DrawHook(DrawCallbackRegistry::Get().Add(list, key, std::move(callback), levels));
}

void InstallDrawOrderHooks(vem::RenderCallbacks& table) {
    DrawCallbackRegistry::Get().Install(table);
}

void RemoveDrawOrderHooks(vem::RenderCallbacks& table) {
    DrawCallbackRegistry::Get().Uninstall(table);
}

}  // namespace QZ2D
