#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/vem/callbacks.h"
#include "host/vem/clip.h"
#include "host/vem/find_cache.h"
#include "host/vem/library.h"
#include "host/vem/player_mutex.h"
#include "host/vem/slot_pool.h"
#include "host/vem/vem.h"

namespace vem {

/// A tree of clips with its place on the screen, or, without a root, an object that the game draws.
struct Layer {
    std::uint32_t id = 0;
    std::uint32_t flags = kLayerVisible | kLayerClipRect;
    Clip* root = nullptr;
    float playRate = 1;
    float partOfFrame = 0;  ///< How far the timelines are on their way to the next frame.
    unsigned group = 0;
    std::uint32_t drawOrder = 0;
    std::uint32_t customKind = 0;
    SymbolId source;
    std::string name;
    Matrix matrix;
    Point scale{1, 1};
    Tint tint;
    std::optional<Rect> clipRect;
    bool hasBlock = false;
    alignas(void*) std::array<std::byte, kMaxEffectBlockSize> block{};

    LayerHandle Handle() const { return static_cast<LayerHandle>(id); }
    const void* Block() const { return hasBlock ? block.data() : nullptr; }
    Matrix ToScreen() const;
};

/// All that the player holds. It is reached only through a PlayerLock.
class Player {
public:
    struct Package {
        PackageId id;
        std::shared_ptr<const Library> library;
        bool playable = false;
    };

    struct QueuedLayer {
        std::uint32_t drawOrder;
        std::uint32_t age;
        LayerHandle handle;
    };

    Layer* Find(LayerHandle handle) const { return m_layerPool.Find(static_cast<std::uint32_t>(handle)); }
    Clip* Find(ClipId id) const { return m_clipPool.Find(static_cast<std::uint32_t>(id)); }
    Package* Find(PackageId id);
    /// The symbol's package, if clips may be made from it.
    const Package* FindPlayable(SymbolId symbol);

    /// Oldest first.
    const std::vector<Layer*>& Layers() const { return m_layers; }
    void Reserve(std::size_t layers, std::size_t clips);
    Layer* CreateLayer();
    void DestroyLayer(Layer& layer);
    /// A layer of the symbol made ahead: nobody's, and neither listed, stepped nor drawn, until TakePrepared gives it
    /// out. Null when the player runs out of room or of clips.
    Layer* PrepareLayer(SymbolId symbol, const std::shared_ptr<const Library>& library);
    /// The oldest layer prepared of the symbol from that library, listed now as a layer made now would be; null when
    /// there is none.
    Layer* TakePrepared(SymbolId symbol, const Library* library);
    void DropPrepared();

    /// Makes the layer's tree of the symbol; false when the player runs out of clips.
    bool FillFromSymbol(Layer& layer, SymbolId symbol, std::shared_ptr<const Library> library);
    /// An empty clip that is nobody's child yet.
    Clip* CreateClip(Layer& layer, Clip* parent);
    /// False when the player runs out of clips; some children are then left out.
    bool SetSymbol(Clip& clip, std::shared_ptr<const Library> library, int index);

    const RenderCallbacks* render = nullptr;
    const TextureCallbacks* textures = nullptr;
    UtilsConfig config;
    int vertexCapacity = 1024;
    std::vector<Package> packages;  ///< In the order in which they were read.
    std::uint32_t packagesRead = 0;
    FindCache finds;
    /// Scratch space of the renderer, kept so that a frame allocates nothing.
    std::vector<QueuedLayer> renderQueue;
    std::vector<float> vertices;
    /// How many of the first `vertices` hold what the renderer has yet to draw.
    std::size_t verticesUsed = 0;

private:
    Layer* TakeLayer();
    bool CreateChildren(Clip& clip);
    /// Puts the clips below back as CreateChildren makes them, for a clip that is given its own symbol again.
    static void RenewChildren(Clip& clip);
    void DestroyChildren(Clip& clip);
    void DestroyClip(Clip& clip);

    SlotPool<Layer, 14> m_layerPool;
    SlotPool<Clip, 19> m_clipPool;
    std::vector<Layer*> m_layers;
    std::vector<Layer*> m_prepared;
};

/// The one player and its lock.
struct SharedPlayer {
    PlayerMutex mutex;
    Player player;
};

/// Access to the one player. The lock is recursive, so callbacks may call the player.
class PlayerLock {
public:
    PlayerLock();

    Player* operator->() const { return &m_shared.player; }
    Player& operator*() const { return m_shared.player; }

    /// Runs game code that may take locks of its own, which a thread waiting for the player may hold.
    void Unlocked(const auto& call) {
        m_lock.unlock();
        call();
        m_lock.lock();
    }

private:
    SharedPlayer& m_shared;
    std::unique_lock<PlayerMutex> m_lock;
};

/// Runs `action` on the layer, clip or package, and gives its status: kOk when it returns none.
template <class Id, class Action>
int With(Id id, const Action& action) {
    const PlayerLock player;
    auto* const object = player->Find(id);
    if (!object)
        return kErrorInvalid;
    if constexpr (std::is_void_v<decltype(action(*object))>) {
        action(*object);
        return kOk;
    } else {
        return action(*object);
    }
}

/// Whether one of the layer's pictures, drawn as it stands, hides all of `screen`: only for a layer that the game
/// marked with `kLayerMayHideScreen`.
bool HidesScreen(const Layer& layer, const Rect& screen);

/// Records a clip or label that `clip` lacks, under the name of its symbol.
void ReportMissing(std::string_view kind, const Clip& clip, std::string_view name);

}  // namespace vem
