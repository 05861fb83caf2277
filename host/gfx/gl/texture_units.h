#pragma once

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "host/gfx/state.h"

namespace gfx::gl {

class Uploader;
class VertexStream;
struct Program;

/// The textures and samplers that are bound. It holds on to them, as a batch may still need them.
class TextureUnits {
public:
    TextureUnits(VertexStream& stream, Uploader& uploader, bool isSoftware);
    ~TextureUnits();
    TextureUnits(const TextureUnits&) = delete;
    TextureUnits& operator=(const TextureUnits&) = delete;

    /// Binds what the state has on the program's stages.
    void Apply(const RenderState& state, const Program& program);
    /// Lets go of the textures that only the units still hold, once no batch can need them: else one that its owner
    /// has let go of would live on until a later draw reads its stage.
    void ReleaseUnowned();

private:
    unsigned FindSampler(const SamplerState& state);
    unsigned MakeSampler(const SamplerState& state) const;

    /// Whether the driver's own rasteriser binds anew the textures of these stages before the next draw, and one of
    /// them is a target that it may still be drawing into.
    bool RebindsDrawnTarget(std::span<const int> stages, bool changed) const;

    VertexStream& m_stream;
    Uploader& m_uploader;
    const bool m_isSoftware;
    unsigned m_program = 0;  ///< That the textures were last bound for.
    float m_maxAnisotropy = 1.0f;
    std::array<TexturePtr, kSamplerCount> m_textures;
    std::array<SamplerState, kSamplerCount> m_samplers;
    std::vector<std::pair<SamplerState, unsigned>> m_samplerObjects;
};

}  // namespace gfx::gl
