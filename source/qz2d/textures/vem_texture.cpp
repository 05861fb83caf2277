/*
 * Registers a texture in the game's table for its owner's lifetime, and reads the description back
 * by the id this gives.
 */
#include "qz2d/textures/vem_texture.h"

#include <algorithm>
#include <utility>

#include "host/gfx/texture.h"
#include "platform/graphics/texture_file.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/texture_registry.h"

namespace {

constexpr int kAllLevels = 0;

// A null texture registers the white one, while the owner's pointer stays null. Negative ids
// become 0, meaning not registered.
int Register(const gfx::TexturePtr& texture) {
    return std::max(GetGameTextureTable().Register(texture ? texture : qz2d::GetRenderContext().GetWhiteTexture()), 0);
}

}  // namespace

// Register reads the member, since the parameter has been moved from by then; m_texture must
// therefore stay declared before m_textureId.
VemTexture::VemTexture(gfx::TexturePtr texture) : m_texture(std::move(texture)), m_textureId(Register(m_texture)) {}

VemTexture::~VemTexture() {
    GetGameTextureTable().Unregister(m_textureId);
}

VemTextureEx::VemTextureEx(gfx::TexturePtr texture)
    : VemTexture(std::move(texture)), m_bitmapInfo(GetGameTextureBitmapInfo(GetTextureId())) {}

VemTextureEx::VemTextureEx(int width, int height, gfx::Usage usage, gfx::Format format, bool autoGenerateMips)
    : VemTextureEx(
          gfx::Texture::Create({width, height, format, usage, autoGenerateMips ? kAllLevels : 1, autoGenerateMips})) {}

qz2d::VemTexturePtr MakeVemTextureEx(gfx::TexturePtr texture) {
    return std::make_shared<VemTextureEx>(std::move(texture));
}

qz2d::VemTexturePtr MakeRenderTargetVemTextureEx(int width, int height, gfx::Format format) {
    return std::make_shared<VemTextureEx>(width, height, gfx::Usage::RenderTarget, format, false);
}

qz2d::VemTexturePtr MakeVemTextureFromImage(std::string_view path) {
    // A null from a failed read becomes a placeholder here.
    return MakeVemTextureEx(CreateTextureFromFile(path));
}
