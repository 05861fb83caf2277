#include "host/gfx/gl/texture_units.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/programs.h"
#include "host/gfx/gl/uploader.h"
#include "host/gfx/gl/vertex_stream.h"
#include "host/gfx/storage.h"

namespace gfx::gl {
namespace {

/// Room for more kinds of sampler than the game uses, so that a new one found in the middle of a scene is only made.
constexpr std::size_t kSamplerRoom = 64;

bool IsSmooth(Filter filter) {
    return filter == Filter::Linear || filter == Filter::Anisotropic;
}

GLint MinFilterOf(const SamplerState& state) {
    const bool smooth = IsSmooth(state.minFilter);
    if (state.mipFilter == Filter::None)
        return smooth ? GL_LINEAR : GL_NEAREST;
    if (IsSmooth(state.mipFilter))
        return smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
}

GLint WrapOf(Address address) {
    switch (address) {
        case Address::Wrap: return GL_REPEAT;
        case Address::Mirror: return GL_MIRRORED_REPEAT;
        default: return GL_CLAMP_TO_EDGE;
    }
}

}  // namespace

TextureUnits::TextureUnits(VertexStream& stream, Uploader& uploader, bool isSoftware)
    : m_stream(stream), m_uploader(uploader), m_isSoftware(isSoftware) {
    m_samplerObjects.reserve(kSamplerRoom);
    // In software, anisotropic filtering makes a layer four times as dear.
    if (!isSoftware && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_maxAnisotropy);
    for (int stage = 0; stage < kSamplerCount; ++stage) {
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindSampler(stage, FindSampler(m_samplers[stage]));
    }
}

TextureUnits::~TextureUnits() {
    for (const auto& [state, name] : m_samplerObjects)
        glDeleteSamplers(1, &name);
}

void TextureUnits::Apply(const RenderState& state, const Program& program) {
    const std::span<const int> stages = program.samplers;
    bool changed = std::exchange(m_program, program.name) != program.name;
    for (const int stage : stages) {
        const TexturePtr& texture = state.textures[stage];
        SamplerState sampler = state.samplers[stage];
        const GLuint name = texture ? m_uploader.Prepare(*texture) : 0;
        if (!texture || texture->LevelCount() == 1)
            sampler.mipFilter = Filter::None;
        else if (sampler.mipFilter != Filter::None && texture->GetStorage().mipsAreStale)
            m_uploader.GenerateMips(*texture);

        if (m_stream.Update(m_textures[stage], texture)) {
            changed = true;
            const DriverTurn driver;
            glActiveTexture(GL_TEXTURE0 + stage);
            glBindTexture(GL_TEXTURE_2D, name);
        }
        if (m_stream.Update(m_samplers[stage], sampler)) {
            changed = true;
            const unsigned samplerName = FindSampler(sampler);
            const DriverTurn driver;
            glBindSampler(stage, samplerName);
        }
    }
    // A software rasteriser that binds a texture anew cuts the draws that it is gathering where that texture is a
    // target that it is still drawing into, and only while it is: whether it still is depends on its threads' pace,
    // and the tiles on either side of a cut may be painted by paths of other rounding. Cutting there always makes the
    // pictures the same on every run.
    if (RebindsDrawnTarget(stages, changed))
        m_stream.EndPass();
}

bool TextureUnits::RebindsDrawnTarget(std::span<const int> stages, bool changed) const {
    if (!m_isSoftware || !changed)
        return false;
    return std::ranges::any_of(stages, [&](int stage) {
        const TexturePtr& texture = m_textures[stage];
        return texture && m_stream.MayStillDraw(texture->GetStorage().drawnInRound);
    });
}

void TextureUnits::ReleaseUnowned() {
    for (int stage = 0; stage < kSamplerCount; ++stage) {
        TexturePtr& texture = m_textures[stage];
        if (!texture || texture.use_count() > 1)
            continue;
        m_stream.Flush();
        const DriverTurn driver;
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, 0);
        texture = nullptr;
    }
}

unsigned TextureUnits::FindSampler(const SamplerState& state) {
    for (const auto& [known, name] : m_samplerObjects) {
        if (known == state)
            return name;
    }
    const GLuint name = MakeSampler(state);
    m_samplerObjects.emplace_back(state, name);
    return name;
}

unsigned TextureUnits::MakeSampler(const SamplerState& state) const {
    const DriverTurn driver;
    GLuint name = 0;
    glGenSamplers(1, &name);
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, MinFilterOf(state));
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, IsSmooth(state.magFilter) ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(name, GL_TEXTURE_WRAP_S, WrapOf(state.addressU));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_T, WrapOf(state.addressV));
    glSamplerParameterf(name, GL_TEXTURE_LOD_BIAS, state.mipBias);
    if (state.onlyLevel != kLevelOfDetail) {
        glSamplerParameterf(name, GL_TEXTURE_MIN_LOD, state.onlyLevel);
        glSamplerParameterf(name, GL_TEXTURE_MAX_LOD, state.onlyLevel);
    }
    if (state.minFilter == Filter::Anisotropic && m_maxAnisotropy > 1.0f) {
        glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            std::clamp<float>(state.maxAnisotropy, 1.0f, m_maxAnisotropy));
    }
    return name;
}

}  // namespace gfx::gl
