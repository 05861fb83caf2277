#pragma once

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "host/gfx/state.h"

namespace gfx::gl {

class Uploader;
class VertexStream;

/// The textures and samplers that are bound. It holds on to them, as a batch may still need them.
class TextureUnits {
public:
    TextureUnits(VertexStream& stream, Uploader& uploader, bool isSoftware);
    ~TextureUnits();
    TextureUnits(const TextureUnits&) = delete;
    TextureUnits& operator=(const TextureUnits&) = delete;

    /// Binds what the state has on these stages.
    void Apply(const RenderState& state, std::span<const int> stages);
    /// Lets go of the textures that only the units still hold, once no batch can need them: else one that its owner
    /// has let go of would live on until a later draw reads its stage.
    void ReleaseUnowned();

private:
    unsigned FindSampler(const SamplerState& state);
    unsigned MakeSampler(const SamplerState& state) const;

    VertexStream& m_stream;
    Uploader& m_uploader;
    float m_maxAnisotropy = 1.0f;
    std::array<TexturePtr, kSamplerCount> m_textures;
    std::array<SamplerState, kSamplerCount> m_samplers;
    std::vector<std::pair<SamplerState, unsigned>> m_samplerObjects;
};

}  // namespace gfx::gl
