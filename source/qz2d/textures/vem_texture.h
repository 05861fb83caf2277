#pragma once

#include <memory>
#include <string_view>

#include "host/gfx/types.h"
#include "host/vem/types.h"

namespace gfx {
enum class Usage : std::uint8_t;
}

/// Keeps a texture of the game's registered with the player, so that clips and sprites can show it by its id. Any
/// thread may make and drop one; a clip whose texture has gone draws nothing.
class VemTexture {
public:
    /// For null, the render context's white texture stands in.
    explicit VemTexture(gfx::TexturePtr texture);
    virtual ~VemTexture();
    VemTexture(const VemTexture&) = delete;
    VemTexture& operator=(const VemTexture&) = delete;

    /// Null while the white texture stands in.
    const gfx::TexturePtr& GetTexture() const { return m_texture; }
    bool IsPlaceholder() const { return m_texture == nullptr; }
    /// 0 when it could not be registered.
    int GetTextureId() const { return m_textureId; }

private:
    gfx::TexturePtr m_texture;
    int m_textureId;
};

/// The same with its description.
class VemTextureEx final : public VemTexture {
public:
    explicit VemTextureEx(gfx::TexturePtr texture);
    /// A new texture, all transparent black.
    VemTextureEx(int width, int height, gfx::Usage usage, gfx::Format format, bool autoGenerateMips);

    gfx::Surface GetSurface() const { return GetTexture(); }
    const VEM_BITMAP_INFO& GetBitmapInfo() const { return m_bitmapInfo; }

private:
    VEM_BITMAP_INFO m_bitmapInfo;
};

namespace qz2d {

using VemTexturePtr = std::shared_ptr<VemTextureEx>;

}  // namespace qz2d

struct TextureAndBitmapInfo {
    qz2d::VemTexturePtr texture;
    VEM_BITMAP_INFO bitmapInfo;
};

// None of these gives null: what cannot be had is a placeholder.

qz2d::VemTexturePtr MakeVemTextureEx(gfx::TexturePtr texture);
qz2d::VemTexturePtr MakeRenderTargetVemTextureEx(int width, int height, gfx::Format format = gfx::Format::A8R8G8B8);
/// Reads the picture file on this thread. Nothing is logged or recorded when it cannot be read.
qz2d::VemTexturePtr MakeVemTextureFromImage(std::string_view path);
