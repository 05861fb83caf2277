#pragma once

#include "host/gfx/state.h"

namespace QZ2D {

/// For its lifetime the state reads the first picture alone, as it is: what the default shader makes of an opaque
/// picture laid texel for pixel in white, and on a software rasteriser for less.
class PlainRead {
public:
    explicit PlainRead(gfx::RenderState& state)
        : m_state(state), m_shader(state.pixelShader), m_combine(state.combine), m_sampler(state.samplers[0]) {
        state.pixelShader = nullptr;
        state.combine = {.color = gfx::Combine::Texture, .alpha = gfx::Combine::Texture};
        state.samplers[0].minFilter = state.samplers[0].magFilter = gfx::Filter::Point;
        state.samplers[0].mipFilter = gfx::Filter::None;
    }
    PlainRead(const PlainRead&) = delete;
    PlainRead& operator=(const PlainRead&) = delete;
    ~PlainRead() {
        m_state.pixelShader = m_shader;
        m_state.combine = m_combine;
        m_state.samplers[0] = m_sampler;
    }

private:
    gfx::RenderState& m_state;
    gfx::PixelShaderPtr m_shader;
    gfx::CombineState m_combine;
    gfx::SamplerState m_sampler;
};

}  // namespace QZ2D
