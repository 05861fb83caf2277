/*
 * Draws a puppet's meshes in order and cuts those that have masks to the shape of the masks. Each
 * draw groups the visible masked meshes by mask list, gives each group a tile and a colour channel
 * of one buffer, and renders the masks there; the mesh pass then samples that buffer through a
 * second matrix. With high precision the buffer is refilled before each clipped mesh instead. The
 * groups point into the model and are rebuilt on each draw, while the textures and the buffer
 * stay.
 */
#include "host/puppet/renderer.h"

#include <algorithm>
#include <cmath>

#include "host/gfx/device.h"
#include "host/gfx/texture.h"

namespace puppet {
namespace {

using gfx::Blend;
using gfx::BlendOp;

constexpr int kChannelCount = 4;
// Must equal the register that the "Masked" vertex shader is built with; the position matrix takes
// the four before it.
constexpr int kClipMatrixRegister = 4;
/// The share of a tile that stays free on each side, so that sampling never reaches its neighbour.
constexpr float kTileMargin = 0.05f;
constexpr Matrix kTextureToClip = {2, 0, 0, -2, -1, 1};

void SetMatrix(gfx::RenderState& state, int firstRegister, const Matrix& m) {
    const float rows[] = {m.a, m.b, 0, 0, m.c, m.d, 0, 0, 0, 0, 1, 0, m.tx, m.ty, 0, 1};
    state.SetVertexMatrix(firstRegister, rows);
}

// Scales the box into the inner 90 percent of the tile. A box from 0 to 100 in a tile from 0 to
// 0.5 gets scale 0.0045 and offset 0.025, so it ends at 0.475. The lower limit of 1 keeps an empty
// box from dividing by zero.
Matrix Fit(const Bounds& from, const Bounds& tile) {
    const float scaleX = (tile.right - tile.left) * (1 - 2 * kTileMargin) / std::max(from.right - from.left, 1.0f);
    const float scaleY = (tile.bottom - tile.top) * (1 - 2 * kTileMargin) / std::max(from.bottom - from.top, 1.0f);
    return Matrix::Scaling(scaleX, scaleY, std::lerp(tile.left, tile.right, kTileMargin) - from.left * scaleX,
                           std::lerp(tile.top, tile.bottom, kTileMargin) - from.top * scaleY);
}

void PrepareState(gfx::RenderState& state) {
    using gfx::Filter;
    state.cull = gfx::Cull::None;
    state.alphaTest = {};
    state.depth = {};
    state.stencil = {};
    state.scissor = {};
    state.colorWriteMask = gfx::kWriteAll;
    state.samplers[0] = {Filter::Linear, Filter::Linear, Filter::Point, gfx::Address::Clamp, gfx::Address::Clamp};
    state.samplers[1] = {Filter::Linear, Filter::Linear, Filter::None, gfx::Address::Clamp, gfx::Address::Clamp};
}

}  // namespace

void Renderer::BindTexture(std::size_t number, gfx::TexturePtr texture) {
    // Grows but never shrinks: binding number 5 first leaves 0 to 4 null, and DrawMesh skips
    // those.
    m_textures.resize(std::max(m_textures.size(), number + 1));
    m_textures[number] = std::move(texture);
}

void Renderer::PrepareMaskBuffer(const Model& model, const Options& options) {
    if (std::ranges::none_of(model.Nodes(), [](const Node& node) { return !node.masks.empty(); }))
        return;
    m_maskBuffer = gfx::Texture::CreateRenderTarget(options.maskWidth, options.maskHeight);
    if (m_maskBuffer)
        gfx::OfferForPreload(m_maskBuffer);
}

void Renderer::Draw(gfx::Device& device, const ShaderCache& shaders, const Model& model, const Matrix& toClip,
                    const Options& options) {
    // A model whose draws would be thrown away needs no masks either.
    if (!shaders.IsReady() || device.DropsDraws())
        return;
    const gfx::StateGuard saved(device);
    PrepareState(device.State());
    LayOutClips(model, options);
    if (!options.highPrecisionMask)
        DrawMasks(device, shaders, model, m_clips);

    for (const std::size_t index : model.DrawOrder()) {
        const Node& mesh = model.Nodes()[index];
        const Clip* clip = FindClip(mesh);
        // Without a buffer a clipped mesh is left out rather than drawn whole.
        if (mesh.opacity <= 0 || (clip && !m_maskBuffer))
            continue;
        if (clip && options.highPrecisionMask)
            DrawMasks(device, shaders, model, {clip, 1});

        gfx::RenderState& state = device.State();
        auto clipping = ShaderCache::Clipping::None;
        state.textures[1] = clip ? m_maskBuffer : nullptr;
        if (clip) {
            clipping = mesh.invertedMask ? ShaderCache::Clipping::Outside : ShaderCache::Clipping::Inside;
            SetMatrix(state, kClipMatrixRegister, clip->toBuffer);
            state.pixelConstants[1] = clip->channel;
        }
        const float opacity = std::min(mesh.opacity, 1.0f);
        // In both modes colour reaches the blend already multiplied by alpha. Premultiplied
        // textures need the opacity applied to colour here; for the others the shader multiplies
        // by the final alpha, and applying it here too would turn 0.5 into 0.25.
        const float light = options.premultipliedAlpha ? opacity : 1;
        state.pixelConstants[0] = {light, light, light, opacity};
        state.blend = {.enabled = true,
                       .color = {BlendOp::Add, Blend::One, mesh.additive ? Blend::One : Blend::InvSrcAlpha},
                       .alpha = {}};
        DrawMesh(device, shaders.ForMesh(clipping, options.premultipliedAlpha), mesh, toClip);
    }
}

Renderer::Clip* Renderer::FindClip(const Node& mesh) {
    // Compares contents and order, so {1, 2} and {2, 1} are separate clips. No clip has an empty
    // list, so an unmasked mesh finds none.
    const auto found = std::ranges::find_if(m_clips, [&mesh](const Clip& clip) { return *clip.masks == mesh.masks; });
    return found == m_clips.end() ? nullptr : &*found;
}

void Renderer::LayOutClips(const Model& model, const Options& options) {
    m_clips.clear();
    for (const Node& mesh : model.Nodes()) {
        if (mesh.masks.empty() || mesh.opacity <= 0)
            continue;
        // The box covers the meshes to be clipped, not the masks, so no buffer space goes to mask
        // parts that nothing samples.
        Clip* clip = FindClip(mesh);
        (clip ? *clip : m_clips.emplace_back(Clip{&mesh.masks})).bounds.Add(mesh.vertices);
    }
    if (m_clips.empty())
        return;
    if (!m_maskBuffer || m_maskBuffer->Width() != options.maskWidth || m_maskBuffer->Height() != options.maskHeight)
        m_maskBuffer = gfx::Texture::CreateRenderTarget(options.maskWidth, options.maskHeight);

    const int count = static_cast<int>(m_clips.size());
    // The smallest square grid with four clips to a tile: 4 clips give side 1, 5 give the root of
    // 1.25 rounded up to 2, and 17 give 3.
    const int side =
        options.highPrecisionMask ? 1 : static_cast<int>(std::ceil(std::sqrt(1.0 * count / kChannelCount)));
    const float size = 1.0f / static_cast<float>(side);
    for (int i = 0; i < count; ++i) {
        // Of 6 clips the last has i = 5: tile 1, at left 0.5 and top 0, and the second channel.
        const int tile = options.highPrecisionMask ? 0 : i / kChannelCount;
        const float left = static_cast<float>(tile % side) * size, top = static_cast<float>(tile / side) * size;
        Clip& clip = m_clips[i];
        clip.tile = {left, top, left + size, top + size};
        clip.channel[i % kChannelCount] = 1;
        clip.toBuffer = Fit(clip.bounds, clip.tile);
    }
}

void Renderer::DrawMasks(gfx::Device& device, const ShaderCache& shaders, const Model& model,
                         std::span<const Clip> clips) {
    if (clips.empty() || !m_maskBuffer)
        return;
    const gfx::StateGuard saved(device);
    gfx::RenderState& state = device.State();
    // With high precision the mesh before may have left the buffer bound here, and it cannot be
    // read while it is the target.
    state.textures[1] = nullptr;
    device.SetRenderTarget(0, m_maskBuffer);
    device.SetRenderTarget(1, nullptr);
    device.SetDepthStencil(nullptr);
    device.Clear({.color = gfx::kWhite});
    // Each mask multiplies what is there by one minus its output, so masks add up: two of alpha
    // 0.5 leave 0.25 of the white, which the mesh shader reads as a cover of 0.75.
    state.blend = {
        true, true, {BlendOp::Add, Blend::Zero, Blend::InvSrcColor}, {BlendOp::Add, Blend::Zero, Blend::InvSrcAlpha}};

    // Pixel centres lie on integers, texel centres halfway between them.
    const Matrix halfTexel = Matrix::Scaling(1, 1, -0.5f / static_cast<float>(m_maskBuffer->Width()),
                                             -0.5f / static_cast<float>(m_maskBuffer->Height()));
    const Matrix toClip = halfTexel.Then(kTextureToClip);
    for (const Clip& clip : clips) {
        const Bounds& tile = clip.tile;
        // The shader wants the lower corner first, and y turns over in clip space, so bottom comes
        // before top. The cut keeps a mask that is larger than its clip's box out of the
        // neighbouring tiles.
        state.pixelConstants[0] = {toClip.X(tile.left, 0), toClip.Y(0, tile.bottom), toClip.X(tile.right, 0),
                                   toClip.Y(0, tile.top)};
        state.pixelConstants[1] = clip.channel;
        for (const std::size_t mask : *clip.masks)
            DrawMesh(device, shaders.ForMask(), model.Nodes()[mask], clip.toBuffer.Then(toClip));
    }
}

void Renderer::DrawMesh(gfx::Device& device, const ShaderProgram& program, const Node& mesh,
                        const Matrix& toClip) const {
    if (mesh.indices.empty() || mesh.texture >= m_textures.size() || !m_textures[mesh.texture])
        return;
    gfx::RenderState& state = device.State();
    state.vertexShader = program.vertex;
    state.pixelShader = program.pixel;
    state.textures[0] = m_textures[mesh.texture];
    SetMatrix(state, 0, toClip);
    device.DrawIndexed(gfx::Primitive::TriangleList, mesh.vertices, mesh.indices);
}

}  // namespace puppet
