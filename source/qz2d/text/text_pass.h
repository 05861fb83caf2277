#pragma once

#include "host/gfx/state.h"

namespace QZ2D {

/// While it lives the device is set for drawing glyphs from a texture; then it is as it was.
class TextPass {
public:
    TextPass(const gfx::TexturePtr& glyphs, gfx::Filter minify, gfx::Filter magnify);
    ~TextPass();
    TextPass(const TextPass&) = delete;
    TextPass& operator=(const TextPass&) = delete;

private:
    gfx::RenderState m_state;
    int m_blendNumber;
};

}  // namespace QZ2D
