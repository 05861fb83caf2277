#include <array>
#include <span>

#include "game/view/pseudo3d/engine.h"
#include "host/gfx/device.h"
#include "host/gfx/texture.h"
#include "qz2d/render/render_context.h"
#include "qz2d/types.h"

namespace Graphics {
namespace {

constexpr int kSide = 4;
/// A side that is a power of two and lower levels, as the field's buffer has.
constexpr int kPictureSide = 16;
constexpr int kPictureLevels = 5;

struct FieldStyle {
    int blend = QZ2D::kBlendNormal;
    bool lowerLevels = false;
};

/// The blends that the plays' fields draw their quads with, each with and without the lower levels.
constexpr FieldStyle kFieldStyles[] = {{QZ2D::kBlendNormal, false},  {QZ2D::kBlendNormal, true},
                                       {QZ2D::kBlendAdd, false},     {QZ2D::kBlendAdd, true},
                                       {QZ2D::kBlendLighten, false}, {QZ2D::kBlendLighten, true}};
/// Those of the quads that glow: the held notes' bodies, and the lasers' bodies, which are added with their lower
/// levels.
constexpr FieldStyle kGlowingStyles[] = {{QZ2D::kBlendNormal, false}, {QZ2D::kBlendAdd, true}};
constexpr float kFar = kSide;
constexpr gfx::Format kScreenFormat = gfx::Format::X8R8G8B8;
/// The field is always cut by the scissor rectangle: the game's own, or the rows that the cover leaves shown.
constexpr gfx::Rect kCut{0, 0, kSide / 2, kSide / 2};

}  // namespace

// A software driver builds its code for each state as it is first drawn with. The field's first drawn frame would
// build it for its masks' stencils and for each blend of its quads, masked and not, with and without the lower
// levels, and its first glowing quads for the same drawn into the effect target too: drawn here once, small, into a
// target of the screen's format, and the quads that do not glow into one that keeps its alpha too, as a lane
// preview's picture does.
void Pseudo3dEngine::DrawFirstStatesOnce(QuadEffect effect) {
    DrawFirstStates(effect, kScreenFormat);
    if (effect == QuadEffect::None)
        DrawFirstStates(effect, gfx::Format::A8R8G8B8);
}

void Pseudo3dEngine::DrawFirstStates(QuadEffect effect, gfx::Format format) {
    const bool glows = effect == QuadEffect::Glow;
    const gfx::TexturePtr target = gfx::Texture::CreateRenderTarget(kSide, kSide, format);
    const gfx::TexturePtr effectTarget =
        glows && m_effectTarget ? gfx::Texture::CreateRenderTarget(kSide, kSide, m_effectTarget->Desc().format)
                                : nullptr;
    const gfx::TexturePtr picture =
        gfx::Texture::CreateRenderTarget(kPictureSide, kPictureSide, gfx::Format::A8R8G8B8, kPictureLevels);
    const gfx::DepthStencilPtr stencil = gfx::DepthStencil::Create(kSide, kSide);
    if (!target || !picture || !stencil || (glows && !effectTarget))
        return;
    const gfx::StateGuard keeper(m_device);
    CDirectX& context = qz2d::GetRenderContext();
    const int blendNumber = context.GetBlendNumber();
    if (!m_device.SetRenderTarget(0, target))
        return;
    m_device.SetRenderTarget(1, nullptr);
    m_device.SetDepthStencil(stencil);
    context.SetDefaultRenderStates();
    context.BindTexture(picture, gfx::Filter::Anisotropic, gfx::Filter::Anisotropic);
    gfx::RenderState& state = m_device.State();
    state.samplers[0].maxAnisotropy = kMaxAnisotropy;
    state.samplers[0].mipBias = 0;
    state.vertexShader = m_vertexShader;

    // As `DrawMasks` draws a mask's stencil.
    state.pixelShader = nullptr;
    state.colorWriteMask = gfx::kWriteNone;
    state.stencil = {.enabled = true, .reference = kCovered, .pass = gfx::StencilOp::Replace};
    m_device.Clear({.depth = 1.0f, .stencil = 0});
    const std::array<gfx::PositionVertex, 3> maskTriangle{{{0, 0, 0}, {kFar, 0, 0}, {0, kFar, 0}}};
    m_device.Draw(gfx::Primitive::TriangleList, std::span<const gfx::PositionVertex>(maskTriangle));
    state.colorWriteMask = gfx::kWriteAll;
    state.pixelShader = glows ? m_twoTargetShader : m_plainShader;
    // As `SwitchEffect` makes ready the glowing quads.
    m_device.SetRenderTarget(1, effectTarget);

    // As `SelectMask` and `DrawBatch` draw the quads.
    const std::array<Pseudo3dVertex, 3> triangle{
        {{0, 0, 0, gfx::kWhite, 0, 0}, {kFar, 0, 0, gfx::kWhite, 1, 0}, {0, kFar, 0, gfx::kWhite, 0, 1}}};
    const std::span<const FieldStyle> styles =
        glows ? std::span<const FieldStyle>(kGlowingStyles) : std::span<const FieldStyle>(kFieldStyles);
    for (const bool masked : {true, false}) {
        m_device.SetDepthStencil(masked ? stencil : nullptr);
        for (const FieldStyle& style : styles) {
            state.stencil = {.enabled = masked, .function = gfx::Compare::Equal, .reference = kCovered};
            state.scissor = {true, kCut};
            context.SetRenderState(style.blend);
            state.samplers[0].mipFilter = style.lowerLevels ? gfx::Filter::Anisotropic : gfx::Filter::None;
            m_device.Draw(gfx::Primitive::TriangleList, std::span<const Pseudo3dVertex>(triangle));
        }
    }
    // Reading it back waits until the driver has drawn it.
    m_device.ReadBack(target);
    context.NoteBlendNumber(blendNumber);
}

}  // namespace Graphics
