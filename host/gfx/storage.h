#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "host/gfx/gl/object.h"
#include "host/gfx/opaque_cells.h"
#include "host/gfx/texel_patches.h"
#include "host/gfx/texture.h"

namespace gfx {

/// What decides whether drawing into a texture may be left out (see capture.h).
struct RedrawHistory {
    std::int64_t lastFrame = -1;
    int framesInARow = 0;
    bool isScreen = false;
    bool isUnseen = false;
    bool isDrawnEachFrame = false;
    bool wasReadBack = false;
};

/// Who makes a texture's object: the device's thread as it first uses it, or the device's loader beforehand.
enum class Preload : std::uint8_t {
    None,     ///< Nobody yet.
    Queued,   ///< Offered to the loader; the device's thread may still take it.
    Loading,  ///< The loader makes the object; it holds the storage's mutex meanwhile.
    Ready,    ///< The loader made the object; the device's thread takes it at its next use.
    Taken,    ///< The object is the device's thread's.
};

/// The device's loader, which makes the objects of the textures offered to it on a thread of its own.
class PreloadQueue {
public:
    virtual ~PreloadQueue() = default;
    /// The texture is `Preload::Queued` already.
    virtual void Add(const TexturePtr& texture) = 0;
    /// The surface is `Preload::Queued` already. One that the queue does not make is made by the device's thread.
    virtual void Add(const DepthStencilPtr& surface) { (void)surface; }
    /// Whether a texture offered to it has not been made yet, or is being made.
    virtual bool IsBusy() const { return false; }
};

/// Null for none. A queue is told of no texture once this returns.
void SetPreloadQueue(PreloadQueue* queue);

/// Called on the thread that writes a texture's texels before they change, while draws that the device holds back
/// read it (see `Device::BeginScreenDraws`). Null for none.
using HeldTexelsWatcher = void (*)();
void SetHeldTexelsWatcher(HeldTexelsWatcher watcher);

/// The texels that wait for the device, and the device's copy.
class Texture::Storage {
public:
    // Any thread, under the mutex.
    std::mutex mutex;
    TexelPatches patches;
    std::vector<std::uint8_t> shadow;  ///< Level 0 of a dynamic texture.
    Rect shadowChanged;
    /// Of level 0, for a texture of one level with alpha that the device never draws into.
    OpaqueCells opaque;
    std::atomic<bool> changed = false;
    /// What `Texture::WriteCount` gives. Not under the mutex: the device's thread counts its own writes too.
    std::atomic<std::uint64_t> writes = 0;
    std::atomic<Preload> preload = Preload::None;
    /// Set by `Texture::KeepRoomForWholeWrites`: the room of a whole level 0 that the device has sent, or that was
    /// made ahead, which the next whole write of level 0 takes.
    bool keepsLevelRoom = false;
    std::vector<std::uint8_t> levelRoom;
    /// Set by the device's thread while draws that it holds back read the texture.
    std::atomic<bool> readByHeldDraws = false;

    // The device's thread, and the loader's while it makes the object, before the device's thread takes it.
    gl::Object object;
    bool mipsAreStale = false;
    /// The stream's round in which the device last drew into it, or made its lower levels; 0 for never.
    std::uint64_t drawnInRound = 0;
    RedrawHistory history;
};

/// For the device's thread, but for the object that the device's loader makes.
struct DepthStencil::Storage {
    /// Held by the loader while it makes the object.
    std::mutex mutex;
    std::atomic<Preload> preload = Preload::None;
    gl::Object object;
    /// Set while the whole surface is known to hold one value, so that clearing to it costs nothing.
    std::optional<float> uniformDepth;
    std::optional<std::uint8_t> uniformStencil;
    /// It was last cleared together with a render target, so it keeps nothing for later frames.
    bool belongsToFrame = false;
};

}  // namespace gfx
