#pragma once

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

/// Gives textures and stencil surfaces their OpenGL objects and keeps those up to date.
class Uploader {
public:
    explicit Uploader(VertexStream& stream);
    ~Uploader();

    /// The texture's object, holding everything that has been written.
    unsigned Prepare(Texture& texture) {
        Texture::Storage& storage = texture.GetStorage();
        if (storage.changed || !storage.object.BelongsTo(*m_released))
            Upload(texture);
        return storage.object.Name();
    }
    unsigned Prepare(DepthStencil& surface);

    void GenerateMips(Texture& texture);
    void DeleteReleased() { m_released->DeleteAll(); }
    /// Once a frame: spreads the cost of giving back a large release over several frames.
    void DeleteSomeReleased() { m_released->DeleteOldest(kReleasedBytesPerFrame); }

private:
    void Upload(Texture& texture);
    void BindForEditing(Texture& texture);
    /// Before texels of a texture that earlier draws may have read are written.
    void CutBeforeRewrite();

    /// Zeros for the levels of a new texture that has nothing written yet.
    std::span<const std::uint8_t> Zeros(std::size_t bytes);

    struct Freeing {
        void operator()(std::uint8_t* block) const { std::free(block); }
    };

    VertexStream& m_stream;
    std::shared_ptr<ReleaseQueue> m_released = std::make_shared<ReleaseQueue>();
    std::unique_ptr<std::uint8_t, Freeing> m_zeros;
    std::size_t m_zeroBytes = 0;
};

}  // namespace gfx::gl
