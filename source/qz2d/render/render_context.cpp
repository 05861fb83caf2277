/*
 * Turns the player's vertex streams into device draws while keeping the picture the same at less
 * cost. State setters fill the device's render state; DrawPrimitives then uploads the projection,
 * converts the stream in batches and passes each through DrawBatch to DrawPiece, where the device
 * is called. On the way, work is saved: a covering quad becomes a clear, batches beyond the target
 * are skipped, and opaque pieces are drawn without blending. These shortcuts rest on tests of the
 * present state, so a new state that affects the output must be added to them. Everything between
 * Start and Stop needs the device.
 */
#include "qz2d/render/render_context.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <span>
#include <type_traits>

#include "host/gfx/device.h"
#include "host/gfx/rects.h"
#include "host/vem/vem.h"
#include "qz2d/immortal.h"
#include "qz2d/log.h"
#include "qz2d/render/covering_quad.h"
#include "qz2d/render/ink_record.h"
#include "qz2d/render/kept_cells.h"
#include "qz2d/render/layer_state_once.h"
#include "qz2d/render/pixel_shader_set.h"
#include "qz2d/render/plain_read.h"
#include "qz2d/render/player_callbacks.h"
#include "qz2d/render/render_stats.h"
#include "qz2d/render/render_target_texture.h"
#include "qz2d/render/sampled_texels.h"
#include "qz2d/render/shader_sources.h"
#include "qz2d/render/texture_registry.h"

using namespace QZ2D;
using gfx::Blend;
using gfx::BlendOp;
using gfx::Filter;
using gfx::Primitive;

namespace {

struct BlendRow {
    int number;
    gfx::BlendFunction function;
};

constexpr gfx::BlendFunction kNormalBlend{BlendOp::Add, Blend::SrcAlpha, Blend::InvSrcAlpha};
constexpr gfx::BlendFunction kAlphaBlend{BlendOp::Max, Blend::One, Blend::One};
// Half-transparent over half-transparent gives 0.5 + 0.5 * (1 - 0.5) = 0.75 here, where the
// maximum of kAlphaBlend stays at 0.5.
constexpr gfx::BlendFunction kComposedAlphaBlend{BlendOp::Add, Blend::One, Blend::InvSrcAlpha};
// The place of alpha in a gfx::Vec4, as ToVec4 lays it out.
constexpr int kAlpha = 3;
constexpr gfx::Color kOpaqueAlpha = 0xFF000000;
/// A rectangle that comes first in a pass and covers at least this part of the target is given a pass of its own.
constexpr int kPassOfItsOwnShare = 4;
/// A quad cut at its opaque foot covers at least this share of the target, and the foot this share of its rows.
constexpr int kCutQuadShare = 8;
constexpr int kOpaqueFootShare = 4;
/// How far below the first opaque row a quad is cut: a smooth filter reads a row above where it draws, and a row
/// more spares the rounding of the cut's texture coordinate.
constexpr int kCutBelowOpaqueTop = 2;
/// An opaque piece that covers at least this share of the target is drawn unblended even where blended it would join
/// the piece before: a software rasteriser then leaves out what it covers, and reads nothing under it.
constexpr int kLargePieceShare = 8;
// These functions concern colour alone; alpha takes m_alphaBlend whatever the number. Multiply
// ignores the source's alpha, so a transparent pixel must come out white to leave the target as it
// is, which is what the white-blend shader is for.
constexpr BlendRow kBlends[] = {
    {kBlendNormal, kNormalBlend},
    {kBlendMultiply, {BlendOp::Add, Blend::Zero, Blend::SrcColor}},
    {kBlendLighten, {BlendOp::Max, Blend::SrcAlpha, Blend::One}},
    {kBlendDarken, {BlendOp::Min, Blend::SrcAlpha, Blend::One}},
    {kBlendAdd, {BlendOp::Add, Blend::SrcAlpha, Blend::One}},
    {kBlendSubtract, {BlendOp::ReverseSubtract, Blend::SrcAlpha, Blend::One}},
    {kBlendSubtractAlternate, {BlendOp::ReverseSubtract, Blend::SrcAlpha, Blend::One}},
    {kBlendOverlay, {BlendOp::Add, Blend::DestColor, Blend::SrcColor}},
    {kBlendExclude, {BlendOp::Add, Blend::InvDestColor, Blend::InvSrcColor}},
};

/// How the player's primitives are drawn, and how a long run of them can be cut into batches.
struct Topology {
    Primitive primitive;
    int least;    ///< Vertices of one primitive.
    int overlap;  ///< Vertices that a batch shares with the one before.
};

// A strip repeats its last two vertices in the next batch. A fan does too, but the first of the
// two only holds the place of the hub, which DrawPrimitives writes over it. Unknown kinds are
// drawn as points.
Topology TopologyOf(vem::PrimitiveKind kind) {
    switch (kind) {
        case vem::PrimitiveKind::Lines:
        case vem::PrimitiveKind::LinePairs: return {Primitive::LineList, 2, 0};
        case vem::PrimitiveKind::LineStrip: return {Primitive::LineStrip, 2, 1};
        case vem::PrimitiveKind::Triangles: return {Primitive::TriangleList, 3, 0};
        case vem::PrimitiveKind::TriangleStrip: return {Primitive::TriangleStrip, 3, 2};
        case vem::PrimitiveKind::TriangleFan: return {Primitive::TriangleFan, 3, 2};
        default: return {Primitive::PointList, 1, 0};
    }
}

/// `Flags` is a std::uint32_t, or a constant one, for which the reads below need not look at the flags.
template <class Flags>
std::size_t FloatsPerVertex(Flags flags) {
    // A position with depth wins if both position flags are set. Texture, colour and a flat
    // position make 2 + 1 + 2 = 5 floats.
    const std::size_t position = flags & vem::kVertexXyz ? 3 : flags & vem::kVertexXy ? 2 : 0;
    return (flags & vem::kVertexTexture ? 2 : 0) + (flags & vem::kVertexSecondTexture ? 2 : 0) +
           (flags & vem::kVertexColor ? 1 : 0) + position;
}

/// The half pixel makes texel centres meet pixel centres.
template <class Flags>
gfx::TexturedVertex ReadVertex(const float* next, Flags flags) {
    // The order of the reads is the layout of the stream: texture, second texture, colour,
    // position. What the flags leave out keeps the value given here, so a vertex without colour is
    // white.
    gfx::TexturedVertex vertex{0, 0, 0, gfx::kWhite, 0, 0};
    if (flags & vem::kVertexTexture) {
        vertex.u = *next++;
        vertex.v = *next++;
    }
    // The second pair is not used, but has to be stepped over to reach the colour and position.
    if (flags & vem::kVertexSecondTexture)
        next += 2;
    // The float slot carries the colour's 32 bits unchanged; converting it as a number would give
    // another colour.
    if (flags & vem::kVertexColor)
        vertex.color = std::bit_cast<gfx::Color>(*next++);
    if (flags & (vem::kVertexXy | vem::kVertexXyz)) {
        vertex.x = next[0] - 0.5f;
        vertex.y = next[1] - 0.5f;
    }
    if (flags & vem::kVertexXyz)
        vertex.z = next[2] - 0.5f;
    return vertex;
}

template <class Flags>
void ReadVertices(const float* stream, Flags flags, std::span<gfx::TexturedVertex> out) {
    const std::size_t stride = FloatsPerVertex(flags);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = ReadVertex(stream + i * stride, flags);
}

/// Most vertices come from the player's layers, whose layout is known beforehand.
void ReadVertices(const float* stream, std::uint32_t flags, std::span<gfx::TexturedVertex> out) {
    // Both branches read the same vertices. The explicit template argument in the second one
    // matters: without it, the call would pick this overload again and never end.
    if (flags == vem::kLayerVertexFlags)
        ReadVertices(stream, std::integral_constant<std::uint32_t, vem::kLayerVertexFlags>(), out);
    else
        ReadVertices<std::uint32_t>(stream, flags, out);
}

gfx::Vec4 ToVec4(const ColorF& color) {
    return {color.r, color.g, color.b, color.a};
}

}  // namespace

CDirectX::CDirectX() : m_alphaBlend(kAlphaBlend) {}
// Defined here, where PixelShaderSet is a complete type, as destroying the pointer to it requires.
CDirectX::~CDirectX() = default;

// Needs a started context, since the state belongs to the device.
gfx::RenderState& CDirectX::State() const {
    return m_device->State();
}

// Takes its sizes from the device's viewport, which must be set beforehand. On failure, what has
// been made stays until Stop.
bool CDirectX::Start(gfx::Device& device) {
    m_device = &device;
    m_startSize = m_renderSize = {State().viewport.width, State().viewport.height};
    m_blendNumber = kBlendNormal;
    m_scratch.resize(kVertexCapacity);
    // More than a rectangle for each triangle of the largest batch, so that no frame of a draw makes room for them.
    m_sampledTexels.reserve(kVertexCapacity);
    m_vertexShader = device.CreateVertexShader("QZ2D", kEngineVertexShader);
    m_pixelShaders = std::make_unique<PixelShaderSet>(device);
    // The result is not looked at, because only the default shader is indispensable, and
    // HasDefault asks for that one below.
    m_pixelShaders->CreatePixelShaders();
    // Stands in for the texture of untextured draws and serves as backdrop for the multiplying
    // blend.
    m_whiteTexture = gfx::Texture::FromImage(gfx::Image(2, 2, gfx::kWhite));
    // Has to follow the sizes above, from which the projection is made.
    SetOrthoProjection();
    CRenderTargetTexture::DrawOnce();

    const char* lacking = !m_vertexShader                 ? "vertex shader"
                          : !m_pixelShaders->HasDefault() ? "default pixel shader"
                          : !m_whiteTexture               ? "white texture"
                                                          : nullptr;
    if (lacking) {
        LogWarning(VEMUTILS::kLogCategory, "The 2D engine cannot start without its %s.", lacking);
        return false;
    }
    DrawLayerStateOnce(*this);
    return true;
}

void CDirectX::Stop() {
    if (m_device) {
        // The device's state holds references of its own. Unless they are dropped too, the
        // textures and shaders would outlive the members released below.
        State().textures = {};
        State().vertexShader = nullptr;
        State().pixelShader = nullptr;
    }
    m_vertexShader = nullptr;
    m_pixelShaders = nullptr;
    m_whiteTexture = nullptr;
    m_device = nullptr;
}

void CDirectX::ResetViewport() {
    State().viewport = {0, 0, m_renderSize.width, m_renderSize.height};
}

void CDirectX::ResetScissor() {
    State().scissor.rect = {0, 0, m_renderSize.width, m_renderSize.height};
}

// The offset is in pixels. With a width of 640, x = 0 lands at -1 and x = 640 at 1; an offset of
// 32 moves x = 0 to 64 / 640 - 1 = -0.9.
void CDirectX::SetOrthoProjection(PointF offset) {
    // An empty target counts as one pixel, which avoids a division by zero.
    const auto width = static_cast<float>(std::max(m_renderSize.width, 1));
    const auto height = static_cast<float>(std::max(m_renderSize.height, 1));
    // Right-handed, from depth -1 to 1, with y down.
    SetProjection({2 / width, 0, 0, 0,    //
                   0, -2 / height, 0, 0,  //
                   0, 0, -0.5f, 0,        //
                   2 * offset.x / width - 1, 1 - 2 * offset.y / height, 0.5f, 1});
    // Must come after SetProjection, which clears the note. Only without an offset are positions
    // the same as pixels.
    if (offset.x == 0 && offset.y == 0)
        m_pixelProjectionSize = m_renderSize;
}

void CDirectX::FitTarget(int width, int height) {
    // The size comes first: viewport, scissor and projection are all derived from it.
    SetRenderSize(width, height);
    ResetViewport();
    ResetScissor();
    SetOrthoProjection();
}

void CDirectX::SetProjection(const Matrix& matrix) {
    // A matrix from elsewhere may map positions in any way, so DrawsInPixels has to say no until
    // SetOrthoProjection sets the size again.
    m_pixelProjectionSize.reset();
    // Rows become columns for the shader's registers: element 12, the shift in x, moves to 12 % 4
    // * 4 + 12 / 4 = 3.
    for (std::size_t i = 0; i < matrix.size(); ++i)
        m_transposedProjection[i % 4 * 4 + i / 4] = matrix[i];
}

// SetProjection only stores the matrix; a new one has no effect on the device until this is
// called.
void CDirectX::UploadProjection() {
    State().SetVertexMatrix(kProjectionRegister, m_transposedProjection.data());
}

// Leaves m_blendNumber and the scissor's rectangle alone. A caller that relies on the normal blend
// has to note its number as well, as PrepareOwnDrawing does.
void CDirectX::SetDefaultRenderStates() {
    gfx::RenderState& state = State();
    state.depth.enabled = false;
    state.depth.write = false;
    state.cull = gfx::Cull::None;
    state.blend = {.enabled = true, .separateAlpha = true, .color = kNormalBlend, .alpha = m_alphaBlend};
    state.scissor.enabled = true;
    state.alphaTest.enabled = false;
    state.stencil.enabled = false;
    state.stencil.readMask = state.stencil.writeMask = 0xFF;
    state.stencil.fail = state.stencil.depthFail = gfx::StencilOp::Keep;
    state.combine = {};
    // Takes away the white backdrop that SetRenderState binds for the multiplying blend.
    state.textures[kBackdropSampler] = nullptr;
}

void CDirectX::SetDefaultShaders() {
    State().vertexShader = m_vertexShader;
    m_pixelShaders->BindColorShader(false);
}

// Readies the state for drawing that does not come from the player's stream. The projection is
// uploaded here because such draws do not pass through DrawPrimitives.
void CDirectX::PrepareOwnDrawing() {
    NoteUnplacedInk();
    SetDefaultRenderStates();
    NoteBlendNumber(kBlendNormal);
    SetDefaultShaders();
    SetColorConstants(vem::kWhite);
    UploadProjection();
    // Comes after the defaults, which switch the scissor on.
    State().scissor.enabled = false;
}

void CDirectX::SetRenderState(int blendNumber) {
    // Stored even if the number turns out to be unknown. The colour function then stays as it was,
    // and the shortcuts that ask for kBlendNormal do not apply.
    m_blendNumber = blendNumber;
    State().blend.alpha = m_alphaBlend;
    const auto row = std::ranges::find(kBlends, blendNumber, &BlendRow::number);
    if (row == std::end(kBlends)) {
        LogWarning(VEMUTILS::kLogCategory,
                   "CDirectX::SetRenderState サポートされていないレンダーステートです blned = %d", blendNumber);
        return;
    }
    State().blend.color = row->function;
    State().textures[kBackdropSampler] = blendNumber == kBlendMultiply ? m_whiteTexture : nullptr;
    // After any other number the shader stays as it is here; the next SetTextureAndEffect chooses
    // it by m_blendNumber.
    if (blendNumber == kBlendMultiply)
        m_pixelShaders->BindColorShader(true);
}

void CDirectX::ComposeAlpha(bool on) {
    // Only remembered: the device sees it at the next SetDefaultRenderStates or SetRenderState.
    m_alphaBlend = on ? kComposedAlphaBlend : kAlphaBlend;
}

bool CDirectX::ComposesAlpha() const {
    return m_alphaBlend == kComposedAlphaBlend;
}

void CDirectX::SetColorConstants(const ColorF& multiply, const ColorF* add) {
    State().vertexConstants[kMultiplyRegister] = ToVec4(multiply);
    // Without an added colour the register is set to zero, or the one from the draw before would
    // still be added.
    State().pixelConstants[kAddRegister] = add ? ToVec4(*add) : gfx::Vec4{};
}

void CDirectX::BindTexture(gfx::TexturePtr texture, Filter minify, Filter magnify) {
    gfx::SamplerState& sampler = State().samplers[0];
    State().textures[0] = std::move(texture);
    sampler.minFilter = minify;
    sampler.magFilter = magnify;
    // Clamping is the rule; SetTextureAndEffect sets wrapping afterwards for the player's textures
    // that ask for it.
    sampler.addressU = sampler.addressV = gfx::Address::Clamp;
}

// Ids below 1 mean no texture and draw in white, without the block's effect. Others are looked up
// in the game's own table first and then among the player's pages. False means that neither has
// it, and the caller must not draw, as the previous texture is still bound.
bool CDirectX::SetTextureAndEffect(int textureId, const EffectBlock* block) {
    if (textureId < 1) {
        BindTexture(m_whiteTexture, Filter::Point, Filter::Point);
        block = nullptr;
    } else if (gfx::TexturePtr own = GetGameTextureTable().Find(textureId)) {
        BindTexture(std::move(own), Filter::Anisotropic, Filter::Linear);
    } else {
        gfx::TexturePtr page = CTexture::get_texture(vem_utils_get_texture_handle(textureId));
        if (!page)
            return false;
        vem::TextureInfo info;
        vem_utils_get_texture_info(&info, textureId);
        const auto filter = [](bool smooth) { return smooth ? Filter::Linear : Filter::Point; };
        BindTexture(std::move(page), filter(info.smoothMinify), filter(info.smoothMagnify));
        State().samplers[0].addressU = info.wrapU ? gfx::Address::Wrap : gfx::Address::Clamp;
        State().samplers[0].addressV = info.wrapV ? gfx::Address::Wrap : gfx::Address::Clamp;
    }
    // Compared with the whole mask, so that a block with only some of its bits keeps the texture's
    // own filters.
    if (block && (block->filter & kSmoothFilter) == kSmoothFilter) {
        State().samplers[0].minFilter = Filter::Anisotropic;
        State().samplers[0].magFilter = Filter::Linear;
    }
    // An effect takes the place of the player's colour adjustment; the two are not combined.
    if (block && block->effect != EffectId::None)
        m_pixelShaders->ApplyEffect(*block);
    else
        ApplyColorAdjust();
    return true;
}

bool CDirectX::DrawsInPixels() const {
    const gfx::RenderState& state = State();
    // An empty m_pixelProjectionSize equals no size, so a foreign projection fails here, as does
    // one made before the render size changed.
    return m_pixelProjectionSize == m_renderSize && state.viewport.x == 0 && state.viewport.y == 0 &&
           state.viewport.width == m_renderSize.width && state.viewport.height == m_renderSize.height;
}

// Each condition excludes something that could make a covering quad's pixels differ from a plain
// clear: another mapping, blend or shader, a test that rejects pixels, or a masked channel.
bool CDirectX::MayClearForQuad() const {
    const gfx::RenderState& state = State();
    return DrawsInPixels() && m_blendNumber == kBlendNormal && state.blend.enabled &&
           state.blend.color == kNormalBlend && m_pixelShaders->IsDefaultBound() && !state.depth.enabled &&
           !state.stencil.enabled && !state.alphaTest.enabled && state.colorWriteMask == gfx::kWriteAll;
}

// Returning true tells DrawPrimitives to skip the first six vertices, as the clear has done their
// work. A vertex with depth rules this out, since its place on the target is not known.
bool CDirectX::ClearsForFirstQuad(const float* stream, int vertexCount, std::uint32_t vertexFlags,
                                  gfx::Color flatColor) {
    if (vertexCount < kQuadVertices || vertexFlags & vem::kVertexXyz || !MayClearForQuad())
        return false;
    std::array<gfx::TexturedVertex, kQuadVertices> quad;
    ReadVertices(stream, vertexFlags, quad);
    const gfx::RenderState& state = State();
    // The quad need only cover what it can reach: the target, cut down to the scissor if that is
    // on.
    gfx::Rect area = m_device->GetRenderTarget(0).Bounds();
    if (state.scissor.enabled)
        area = gfx::Intersection(area, state.scissor.rect);
    const auto color = CoveringColor(quad, area, flatColor, state.vertexConstants[kMultiplyRegister],
                                     state.pixelConstants[kAddRegister]);
    if (!color)
        return false;
    // If the kept cells make the draw needless, so is the clear, but the quad still counts as
    // handled.
    if (!IsKept(Primitive::TriangleList, quad))
        m_device->Clear({.color = *color});
    // Recorded as the quad it stands for, since no draw follows that would do so.
    if (m_ink)
        m_ink->AddDraw(Primitive::TriangleList, quad, m_transposedProjection, state);
    return true;
}

// Tells whether a texel of full alpha replaces the target outright. Vertex and multiplying alpha
// must not lower it, nor the added one. With source alpha 1, colour becomes source * 1 + target *
// 0, and both alpha functions give 1, so blending can be switched off without a change.
bool CDirectX::BlendsOpaqueTexelsOpaque(std::span<const gfx::TexturedVertex> vertices) const {
    const gfx::RenderState& state = State();
    return state.textures[0] && m_blendNumber == kBlendNormal && state.blend.enabled &&
           state.blend.color == kNormalBlend && state.blend.alpha == m_alphaBlend && m_pixelShaders->IsDefaultBound() &&
           state.vertexConstants[kMultiplyRegister][kAlpha] >= 1 && state.pixelConstants[kAddRegister][kAlpha] >= 0 &&
           std::ranges::all_of(vertices,
                               [](const auto& vertex) { return (vertex.color & kOpaqueAlpha) == kOpaqueAlpha; });
}

// True if every texel the batch can read is opaque. Overwrites m_sampledTexels, which serves as
// working memory here and in CutAtOpaqueFoot.
bool CDirectX::HidesWhatLiesUnder(Primitive primitive, std::span<const gfx::TexturedVertex> vertices) {
    if (!BlendsOpaqueTexelsOpaque(vertices))
        return false;
    const gfx::Texture& texture = *State().textures[0];
    return FindSampledTexels(primitive, vertices, SamplerOf(primitive, vertices), texture, m_sampledTexels) &&
           texture.IsOpaqueWithin(m_sampledTexels);
}

gfx::SamplerState CDirectX::SamplerOf(Primitive primitive, std::span<const gfx::TexturedVertex> vertices) const {
    const gfx::RenderState& state = State();
    gfx::SamplerState sampler = state.samplers[0];
    const bool bounded = sampler.minFilter != gfx::Filter::Anisotropic && sampler.magFilter != gfx::Filter::Anisotropic;
    // Where texels lie exactly on pixels, the linear filter stands in for the anisotropic one when
    // asking which texels are read. It changes only this copy, not the sampler that draws.
    if (!bounded && primitive == Primitive::TriangleList && vertices.size() == kQuadVertices &&
        LaysTexelsOnPixels(vertices.first<kQuadVertices>(), state.textures[0]->Width(), state.textures[0]->Height()))
        sampler.minFilter = sampler.magFilter = gfx::Filter::Linear;
    return sampler;
}

// Splits a large quad with an opaque lower part into a blended quad above and an opaque one below.
// Nothing is cut while ink or kept cells are followed, since they are to see the draw whole.
std::optional<QuadPair> CDirectX::CutAtOpaqueFoot(Primitive primitive, std::span<const gfx::TexturedVertex> batch) {
    if (m_ink || m_kept || primitive != Primitive::TriangleList || batch.size() != kQuadVertices || !DrawsInPixels() ||
        !BlendsOpaqueTexelsOpaque(batch))
        return std::nullopt;
    const auto quad = batch.first<kQuadVertices>();
    // The cross product of two edges gives the quad's area. On a target of 1280 by 720, an eighth
    // is 115200 pixels: 400 by 300 passes, 300 by 300 does not.
    const float area =
        std::abs((quad[1].x - quad[0].x) * (quad[2].y - quad[0].y) - (quad[1].y - quad[0].y) * (quad[2].x - quad[0].x));
    const gfx::RenderState& state = State();
    const gfx::Texture& texture = *state.textures[0];
    const gfx::SamplerState sampler = SamplerOf(primitive, quad);
    if (area * kCutQuadShare < static_cast<float>(gfx::Area(m_device->GetRenderTarget(0).Bounds())) ||
        !FindSampledTexels(primitive, quad, sampler, texture, m_sampledTexels) || m_sampledTexels.empty())
        return std::nullopt;
    gfx::Rect read = m_sampledTexels.front();
    for (const gfx::Rect& rect : m_sampledTexels)
        read = gfx::Union(read, rect);
    // Opaque from a row down stays opaque from each row below it: halve towards the first.
    int first = read.top, end = read.bottom;
    // With rows 0 to 400 read and opaque from 300 on, the middle 200 fails and 300 passes, and the
    // search ends at first = 300. If no row passes, first ends at read.bottom and the foot is
    // empty.
    while (first < end) {
        const int middle = first + (end - first) / 2;
        const gfx::Rect foot{read.left, middle, read.right, read.bottom};
        if (texture.IsOpaqueWithin(std::span(&foot, 1)))
            end = middle;
        else
            first = middle + 1;
    }
    // In that example the foot has 100 rows, and 100 * 4 is not less than 400, so the cut goes on.
    if ((read.bottom - first) * kOpaqueFootShare < read.Height())
        return std::nullopt;
    // The part below reads through the sampler that the whole quad does.
    auto cut = CutAtRow(quad, first + kCutBelowOpaqueTop, texture.Height());
    // The lower quad is tested again by itself, because its new texture coordinates decide which
    // texels it really reads.
    if (!cut ||
        !FindSampledTexels(primitive, std::span(*cut).last<kQuadVertices>(), sampler, texture, m_sampledTexels) ||
        !texture.IsOpaqueWithin(m_sampledTexels))
        return std::nullopt;
    return cut;
}

std::optional<gfx::Rect> CDirectX::LeadingRectangle(Primitive primitive,
                                                    std::span<const gfx::TexturedVertex> vertices) const {
    // Only the first draw of a pass qualifies, hence the test for zero draws. On 1280 by 720 the
    // rectangle must cover at least 230400 pixels.
    if (m_kept || primitive != Primitive::TriangleList || vertices.size() < kQuadVertices ||
        m_device->DrawsInPass() != 0 || !DrawsInPixels())
        return std::nullopt;
    const gfx::Rect bounds = m_device->GetRenderTarget(0).Bounds();
    const auto pixels = UprightPixels(vertices.first<kQuadVertices>(), bounds);
    if (!pixels || gfx::Area(*pixels) * kPassOfItsOwnShare < gfx::Area(bounds))
        return std::nullopt;
    return pixels;
}

void CDirectX::NoteOpaquePixels(Primitive primitive, std::span<const gfx::TexturedVertex> batch) {
    if (primitive != Primitive::TriangleList || !DrawsInPixels())
        return;
    const gfx::Rect bounds = m_device->GetRenderTarget(0).Bounds();
    // Six vertices at a time; a remainder that makes no whole quad is passed over, as are quads
    // that are not upright.
    for (std::size_t quad = 0; quad + kQuadVertices <= batch.size(); quad += kQuadVertices) {
        if (const auto pixels = UprightPixels(batch.subspan(quad).first<kQuadVertices>(), bounds))
            m_passLeads.NoteOpaque(*pixels);
    }
}

std::optional<gfx::Rect> CDirectX::ReachableArea() const {
    // No area means that nothing may be skipped. Ink and kept cells learn of a draw only in
    // DrawPiece, which a skipped batch never reaches.
    if (m_ink || m_kept || !DrawsInPixels())
        return std::nullopt;
    const gfx::RenderState& state = State();
    const gfx::Rect bounds = m_device->GetRenderTarget(0).Bounds();
    return state.scissor.enabled ? gfx::Intersection(bounds, state.scissor.rect) : bounds;
}

bool CDirectX::ReachesNoPixel(Primitive primitive, std::span<const gfx::TexturedVertex> batch) const {
    // Relies on the order of the enumerators, with points and lines before the triangles; those
    // are always drawn.
    const std::optional<gfx::Rect> area = primitive >= Primitive::TriangleList ? ReachableArea() : std::nullopt;
    return area && LiesOutside(batch, *area);
}

// True if there are kept cells and they find this draw needless. Without them, everything is
// drawn.
bool CDirectX::IsKept(Primitive primitive, std::span<const gfx::TexturedVertex> vertices) const {
    return m_kept &&
           !m_kept->BeforeDraw(primitive, vertices, m_transposedProjection, State(), m_device->GetRenderTarget(0));
}

void CDirectX::DrawPrimitives(const float* stream, int vertexCount, std::uint32_t vertexFlags, vem::PrimitiveKind kind,
                              gfx::Color flatColor) {
    // A flat colour of zero means that the quad is not known to have one.
    if (flatColor != 0 && kind == vem::PrimitiveKind::Triangles &&
        ClearsForFirstQuad(stream, vertexCount, vertexFlags, flatColor)) {
        stream += kQuadVertices * FloatsPerVertex(vertexFlags);
        vertexCount -= kQuadVertices;
    }
    // Whole lines and triangles fit into it, and a strip keeps its winding from batch to batch.
    constexpr int kSplitBatch = kVertexCapacity - kVertexCapacity % 6;
    const Topology topology = TopologyOf(kind);
    const std::size_t stride = FloatsPerVertex(vertexFlags);
    // A capacity of 1000, say, would give split batches of 996. A strip then advances by 994, an
    // even number, so its triangles keep facing the same way.
    const int batchSize = vertexCount <= kVertexCapacity ? kVertexCapacity : kSplitBatch;
    // Positions with a depth may be projected anywhere.
    const bool inPlane = (vertexFlags & vem::kVertexXyz) == 0;
    UploadProjection();
    // Ends when too few vertices remain for one primitive. After the last batch of a strip only
    // the two shared ones are left, which draw nothing new.
    for (int first = 0; vertexCount - first >= topology.least; first += batchSize - topology.overlap) {
        const std::span batch(m_scratch.data(), std::min(vertexCount - first, batchSize));
        ReadVertices(stream + first * stride, vertexFlags, batch);
        // A later batch of a fan starts with two repeated rim vertices. The hub replaces the
        // first, and the second joins the triangles to those already drawn.
        if (topology.primitive == Primitive::TriangleFan)
            batch[0] = ReadVertex(stream, vertexFlags);
        if (inPlane && ReachesNoPixel(topology.primitive, batch))
            continue;
        if (const auto lead = first == 0 ? LeadingRectangle(topology.primitive, batch) : std::nullopt) {
            // The order matters: Begin decides before the rectangle is drawn, the pass ends right
            // after it, and Watch gets the draw count from before the rest. The rest may be empty,
            // which DrawBatch allows.
            const bool ownPass = m_passLeads.Begin(m_device->GetRenderTarget(0), *lead);
            DrawBatch(topology.primitive, batch.first(kQuadVertices));
            if (ownPass)
                m_device->EndPass();
            m_passLeads.Watch(m_device->DrawsInPass());
            DrawBatch(topology.primitive, batch.subspan(kQuadVertices));
        } else {
            DrawBatch(topology.primitive, batch);
        }
    }
}

// With white vertices, multiply 1, add 0 and texels on pixels, the output is the texel itself, so
// PlainRead can replace the shader. A texture must be bound; DrawPiece asks only for unblended
// pieces, for which that has been tested.
bool CDirectX::CopiesTexels(Primitive primitive, std::span<const gfx::TexturedVertex> vertices) const {
    const gfx::RenderState& state = State();
    const gfx::Vec4& multiply = state.vertexConstants[kMultiplyRegister];
    const gfx::Vec4& add = state.pixelConstants[kAddRegister];
    const auto isWhite = [](const gfx::TexturedVertex& vertex) { return vertex.color == gfx::kWhite; };
    return primitive == Primitive::TriangleList && vertices.size() == kQuadVertices && DrawsInPixels() &&
           multiply == gfx::Vec4{1, 1, 1, 1} && add == gfx::Vec4{0, 0, 0, 0} &&
           std::ranges::all_of(vertices, isWhite) &&
           LaysTexelsOnPixels(vertices.first<kQuadVertices>(), state.textures[0]->Width(), state.textures[0]->Height());
}

void CDirectX::DrawBatch(Primitive primitive, std::span<const gfx::TexturedVertex> batch) {
    if (batch.empty())
        return;
    // A batch that is opaque throughout needs no cut; the foot is only looked for in the others.
    const bool unblended = HidesWhatLiesUnder(primitive, batch);
    if (const auto cut = unblended ? std::nullopt : CutAtOpaqueFoot(primitive, batch)) {
        DrawPiece(primitive, std::span(*cut).first<kQuadVertices>(), false);
        // The opaque rows are cut off to be drawn unblended, even where blended they would join the rows above.
        m_blendedPiece.reset();
        DrawPiece(primitive, std::span(*cut).last<kQuadVertices>(), true);
        return;
    }
    DrawPiece(primitive, batch, unblended);
}

// Describes everything that must be equal for two draws to belong together. Textures and shaders
// are kept as bare addresses and taken out of the copied state, so that the mark does not keep
// them alive.
CDirectX::PieceMark CDirectX::MarkOfPiece() const {
    const gfx::Surface& target = m_device->GetRenderTarget(0);
    PieceMark mark{.state = State(),
                   .vertexShader = State().vertexShader.get(),
                   .pixelShader = State().pixelShader.get(),
                   .target = target.texture.get(),
                   .level = target.level,
                   .drawsInPass = m_device->DrawsInPass()};
    std::ranges::transform(mark.state.textures, mark.textures.begin(), &gfx::TexturePtr::get);
    mark.state.textures = {};
    mark.state.vertexShader = nullptr;
    mark.state.pixelShader = nullptr;
    return mark;
}

// Blended or not, an opaque piece gives the same pixels. If it is small and nothing has changed
// since the last blended draw, leaving blending on spares a change of state. On 1280 by 720, a box
// of 300 by 300 joins and one of 400 by 300 does not.
bool CDirectX::JoinsBlendedPiece(std::span<const gfx::TexturedVertex> batch) const {
    if (!m_blendedPiece || m_ink || m_kept || m_device->DrawsInPass() == 0 || !DrawsInPixels() ||
        m_device->TakesScreenDraws() || MarkOfPiece() != *m_blendedPiece)
        return false;
    return BoxOf(batch).Area() * kLargePieceShare <
           static_cast<float>(gfx::Area(m_device->GetRenderTarget(0).Bounds()));
}

void CDirectX::DrawPiece(Primitive primitive, std::span<const gfx::TexturedVertex> batch, bool unblended) {
    // Decided before anything is altered, as the comparison needs the state in which the earlier
    // piece was drawn.
    if (unblended && JoinsBlendedPiece(batch))
        unblended = false;
    std::optional<PlainRead> plainRead;
    if (unblended && CopiesTexels(primitive, batch))
        plainRead.emplace(State());
    if (unblended)
        State().blend.enabled = false;
    if (!IsKept(primitive, batch)) {
        // BeforeDraw and AfterDraw enclose the device's draw, so that the pass's count is seen on
        // both sides of it.
        m_passLeads.BeforeDraw(m_device->GetRenderTarget(0), m_device->DrawsInPass());
        if (unblended && m_passLeads.Watches())
            NoteOpaquePixels(primitive, batch);
        m_device->Draw(primitive, batch);
        m_passLeads.AfterDraw(m_device->DrawsInPass());
        qz2d::GetRenderStats().AddDraw(primitive, batch);
        // Only a piece drawn with blending can be joined by the next; any other ends the run.
        if (!unblended && State().blend.enabled)
            m_blendedPiece = MarkOfPiece();
        else
            m_blendedPiece.reset();
    }
    // Recorded even if the draw was left out, and before the state is put back, so that the ink
    // sees what the piece was drawn with.
    if (m_ink)
        m_ink->AddDraw(primitive, batch, m_transposedProjection, State());
    plainRead.reset();
    // Blending was on before, as a piece is unblended only after BlendsOpaqueTexelsOpaque has
    // found it enabled.
    if (unblended)
        State().blend.enabled = true;
}

// While ink or kept cells are followed the answer is no, because they need to see the draws even
// if the device would drop them.
bool CDirectX::DropsDraws() const {
    return m_device && !m_ink && !m_kept && m_device->DropsDraws();
}

// For draws that bypass DrawPrimitives: without vertices to place them, the ink must count as
// being anywhere, and the kept cells are told before the draw happens.
void CDirectX::NoteUnplacedInk() {
    if (m_ink)
        m_ink->anywhere = true;
    if (m_kept)
        m_kept->BeforeUnplacedDraw();
}

void CDirectX::SetEffectParam(vem::EffectKind kind, bool enable, const vem::EffectParams& params) {
    m_pixelShaders->SetEffectParam(kind, enable, params);
}

void CDirectX::ResetColorAdjust() {
    m_pixelShaders->ResetColorAdjust();
}

void CDirectX::ApplyColorAdjust() {
    // Passing the blend on makes sure that, with nothing to adjust, the multiplying blend still
    // gets its fading shader.
    m_pixelShaders->ApplyColorAdjust(m_blendNumber == kBlendMultiply);
}

namespace qz2d {

CDirectX& GetRenderContext() {
    // Made at the first call; every caller shares this one context, and with it the state that
    // earlier calls left.
    static auto& context = MakeImmortal<CDirectX>();
    return context;
}

}  // namespace qz2d
