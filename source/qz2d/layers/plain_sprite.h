#pragma once

#include "host/gfx/types.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/textures/vem_texture.h"

namespace QZ2D {

/// A sprite of one opaque colour over a rectangle from its top left, drawn from a picture of a few texels stretched
/// to it: its texels are all alike, so a few are as good as a screen of them, and they take none of a screen's memory
/// or clearing. Main thread only.
class CPlainSprite {
public:
    CPlainSprite(gfx::Color colour, Size size, Priority priority);
    ~CPlainSprite();
    CPlainSprite(const CPlainSprite&) = delete;
    CPlainSprite& operator=(const CPlainSprite&) = delete;

    CSprite& Sprite() { return m_sprite; }

private:
    qz2d::VemTexturePtr m_texture;
    CSprite m_sprite;
};

}  // namespace QZ2D
