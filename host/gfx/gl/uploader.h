#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "host/gfx/gl/object.h"
#include "host/gfx/storage.h"

namespace gfx::gl {

class VertexStream;

/// Whether a format is kept with an alpha of one that nothing may change: every upload, clear, draw
/// and copy into it leaves that so, and a read finds what the format without alpha would give.
constexpr bool HoldsAlphaAtOne(Format format) {
    return format == Format::X8R8G8B8;
}

/// How much device memory of released objects one frame gives back.
constexpr std::size_t kReleasedBytesPerFrame = std::size_t{8} << 20;
/// Frames in a row whose deletions may wait for a later one: about a second, so that a long load holds no more.
constexpr int kMostFramesPutOff = 60;

/// A block of zeros that is never written, so that even a large one stays on the system's zero page and takes no
/// memory.
class ZeroBlock {
public:
    /// Grows the block when it is shorter.
    std::span<const std::uint8_t> First(std::size_t bytes);

private:
    struct Freeing {
        void operator()(std::uint8_t* block) const { std::free(block); }
    };

    std::unique_ptr<std::uint8_t, Freeing> m_block;
    std::size_t m_bytes = 0;
};

/// Zeros for the largest level that the game makes, a 4096 × 4096 target.
inline constexpr std::size_t kZeroBytes = std::size_t{4096} * 4096 * sizeof(Color);

/// Sends what was written into a texture to its object, which is bound for editing in the context that is current,
/// and unbinds it; under the storage's mutex. A new object has every level defined first, from `zeros` where
/// nothing was written.
void SendWrittenTexels(Texture& texture, bool isNew, ZeroBlock& zeros);

/// Gives a depth and stencil surface its object and storage in the context that is current.
void MakeDepthStencilStorage(DepthStencil& surface);

/// Gives textures and stencil surfaces their OpenGL objects and keeps those up to date.
class Uploader {
public:
    explicit Uploader(VertexStream& stream);
    ~Uploader();

    /// The texture's object, holding everything that has been written.
    unsigned Prepare(Texture& texture) {
        TakeFromLoader(texture);
        Texture::Storage& storage = texture.GetStorage();
        if (storage.changed || !storage.object.BelongsTo(*m_released))
            Upload(texture);
        return storage.object.Name();
    }
    unsigned Prepare(DepthStencil& surface);
    /// Makes the object of a texture or surface this thread's: the one that the loader made, once it is made, or
    /// none yet. What the loader writes of it is this thread's to read from then on.
    template <class Offered>
    static void TakeFromLoader(Offered& offered) {
        auto& storage = offered.GetStorage();
        if (storage.preload.load(std::memory_order_acquire) != Preload::Taken)
            TakeFromLoader(storage.preload, storage.mutex);
    }

    void GenerateMips(Texture& texture);
    void DeleteReleased() { m_released->DeleteAll(); }
    /// Once a frame: spreads the cost of giving back a large release over several frames. While the loader is in the
    /// driver it waits for a later frame, as the caller would wait for the loader, for at most `kMostFramesPutOff`.
    void DeleteSomeReleased();
    /// Where the objects that the loader makes go when their textures do.
    const std::shared_ptr<ReleaseQueue>& Released() const { return m_released; }

private:
    static void TakeFromLoader(std::atomic<Preload>& preload, std::mutex& mutex);
    void Upload(Texture& texture);
    void BindForEditing(Texture& texture);
    /// Before texels of a texture that earlier draws may have read are written.
    void CutBeforeRewrite();

    VertexStream& m_stream;
    std::shared_ptr<ReleaseQueue> m_released = std::make_shared<ReleaseQueue>();
    int m_framesPutOff = 0;  ///< Frames in a row whose deletions waited for the loader to leave the driver.
    ZeroBlock m_zeros;
};

}  // namespace gfx::gl
