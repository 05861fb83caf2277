/*
 * Fills an 8 by 8 picture with one colour and has the sprite's scale stretch it to the size asked
 * for. The sprite is made from the texture's bitmap info, so the texture is declared, and made,
 * before it.
 */
#include "qz2d/layers/plain_sprite.h"

#include <array>
#include <span>
#include <utility>

#include "host/gfx/texture.h"

namespace QZ2D {
namespace {

constexpr int kPictureSide = 8;

qz2d::VemTexturePtr MakePlainPicture(gfx::Color colour) {
    gfx::TexturePtr picture = gfx::Texture::Create({kPictureSide, kPictureSide, gfx::Format::X8R8G8B8});
    if (picture) {
        std::array<gfx::Color, kPictureSide * kPictureSide> texels;
        texels.fill(colour);
        picture->Write(picture->Bounds(), std::as_bytes(std::span(texels)));
    }
    return MakeVemTextureEx(std::move(picture));
}

}  // namespace

CPlainSprite::CPlainSprite(gfx::Color colour, Size size, Priority priority) : m_texture(MakePlainPicture(colour)) {
    m_sprite.CreateFromBitmapInfo(m_texture->GetBitmapInfo(), priority);
    // The division is done in floats to keep fractions: a width of 640 gives 80, a width of 4
    // gives 0.5.
    m_sprite.SetScale(static_cast<float>(size.width) / kPictureSide, static_cast<float>(size.height) / kPictureSide);
}

// The sprite goes first, while the texture it shows is still held.
CPlainSprite::~CPlainSprite() {
    m_sprite.Destroy();
}

}  // namespace QZ2D
