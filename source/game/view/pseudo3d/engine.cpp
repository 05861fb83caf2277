#include "game/view/pseudo3d/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "game/view/field/screen_cover.h"
#include "game/view/pseudo3d/projected_box.h"
#include "host/display/display.h"
#include "host/gfx/capture.h"
#include "host/gfx/device.h"
#include "host/gfx/rects.h"
#include "host/gfx/texture.h"
#include "host/zel/log.h"
#include "platform/graphics/render_targets.h"
#include "qz2d/effects/hexagonal_blur.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/render_stats.h"

namespace Graphics {
namespace {

constexpr float kHalfWidth = kFieldScreen.width / 2.0f;
constexpr float kHalfHeight = kFieldScreen.height / 2.0f;
constexpr Matrix kClipToPixels = {kHalfWidth, 0, 0, 0, 0,          -kHalfHeight, 0, 0,
                                  0,          0, 1, 0, kHalfWidth, kHalfHeight,  0, 1};
constexpr Matrix kPixelsToClip = {1 / kHalfWidth, 0, 0, 0, 0, -1 / kHalfHeight, 0, 0, 0, 0, 0.5f, 0, -1, 1, 0.5f, 1};

constexpr int kViewRegister = 0;
/// The quads of one priority in a dense frame of play, so that its batch does not grow as the chart thickens.
constexpr std::size_t kBatchRoom = 1024;
/// A quad's two triangles; one that is cut to the ink may take more.
constexpr std::size_t kVerticesPerQuad = 6;
/// Changes of style within one priority in such a frame.
constexpr std::size_t kRunRoom = 64;
constexpr int kToScreenRegister = 4;
constexpr int kOffsetRegister = 8;
constexpr int kGlowStages = 3;
/// How far the glow spreads past what glows, in pixels: each stage's two passes reach seven texels of its source, at
/// 1, 2 and 4 pixels, its filter one texel of its own, at 2, 4 and 8, and the last stage's texels, of 8 pixels, are
/// stretched over the screen. Rounded up.
constexpr int kGlowReach = 80;
/// Pixels past a glowing triangle's corners that a pixel that it draws may lie.
constexpr int kGlowSlack = 2;
/// How far apart two glows' boxes must lie to share a blur: neither's blur reads what the other lights within the
/// pixels that its glow reaches. The last stage's texels, of 8 pixels, and their filter are counted once more.
constexpr int kGlowsApart = 2 * (kGlowReach + kGlowSlack) + 16;
/// Glowing runs of a frame drawn ahead, and their vertices.
constexpr std::size_t kLaterRunRoom = 16;
/// The side of the tiles that mark what glows, in pixels: 9 by 16 of them over the field.
constexpr int kGlowTile = 120;
constexpr int kTriangleCorners[] = {0, 1, 2, 1, 2, 3};
/// Corners of a triangle of a list.
constexpr std::size_t kTriangleCount = 3;
constexpr gfx::Rect kWholeField{0, 0, kFieldScreen.width, kFieldScreen.height};
/// Texels more than the filter needs, against rounding.
constexpr int kInkSlack = 2;

// The fourth row of the screen matrix takes no part. The layout of the whole field rests on that.
constexpr char kVertexShader[] = R"(
void main() {
    vec4 position = MulRows(vec4(aPosition.xyz, 0.0), 4);
    position.xy += vc[8].xy * position.w;
    oPosition = MulRows(position, 0);
})";

constexpr char kPlainShader[] = R"(
void main() {
    oColor = texture(s0, vTexCoord) * vColor;
    if (oColor.a < 0.01) discard;
})";

constexpr char kTwoTargetShader[] = R"(
void main() {
    oColor = texture(s0, vTexCoord) * vColor;
    oColor1 = oColor;
    if (oColor.a < 0.01) discard;
})";

gfx::Color PackColor(const QZ2D::ColorF& color) {
    const auto byte = [](float part) {
        return static_cast<gfx::Color>(std::lrint(std::clamp(part, 0.0f, 1.0f) * 255.0f));
    };
    return byte(color.a) << 24 | byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
}

}  // namespace

Pseudo3dEngine::Pseudo3dEngine(std::shared_ptr<CVemRenderBuffer> buffer, QZ2D::Priority drawPriority)
    : m_device(qz2d::GetRenderContext().GetDevice()),
      m_buffer(std::move(buffer)),
      m_vertexShader(m_device.CreateVertexShader("field", kVertexShader)),
      m_plainShader(m_device.CreatePixelShader("field", kPlainShader)),
      m_twoTargetShader(m_device.CreatePixelShader("field with effect", kTwoTargetShader)),
      m_effectTarget(PlayVideo::Direct3DUtils::CreateRenderTargetTexture(kFieldScreen.width, kFieldScreen.height)),
      m_glow(Game::MakeHexagonalBlurEffectMultiStage(m_device, kFieldScreen.width, kFieldScreen.height, kGlowStages)),
      m_inkTiles(kFieldScreen, kGlowTile, kGlowSlack),
      m_glowTiles(kFieldScreen, kGlowTile, kGlowReach + kGlowSlack),
      m_laterGlowTiles(kFieldScreen, kGlowTile, kGlowReach + kGlowSlack),
      m_cutsToInk(display::IsSoftwareRenderer()) {
    SetCameraMatrix(kIdentity);
    m_vertices.reserve(kBatchRoom * kVerticesPerQuad);
    m_laterVertices.reserve(kBatchRoom * kVerticesPerQuad);
    m_laterRuns.reserve(kLaterRunRoom);
    PrepareDraws();
    if (m_buffer)
        m_buffer->SetMipsOnDemand(m_cutsToInk);
    if (drawPriority <= QZ2D::kBackPriority)
        m_drawLevel[drawPriority] = true;
    m_drawHook = QZ2D::AddPostLevelCallback(
        QZ2D::kMainScreenGroup,
        [this, drawPriority](int level) {
            if (level == static_cast<int>(drawPriority))
                Draw();
        },
        &m_drawLevel);
}

void Pseudo3dEngine::PrepareDraws() {
    // The masks' stencils are first drawn in one of a play's first frames and the first glowing quad comes in the
    // middle of it, which must not stop to build their state.
    gfx::RenderState field;
    field.vertexShader = m_vertexShader;
    gfx::PrepareDrawsFrom<Pseudo3dVertex>(m_device, field, {m_plainShader, m_twoTargetShader});
    gfx::PrepareDrawsFrom<gfx::PositionVertex>(m_device, field, {nullptr});
}

void Pseudo3dEngine::PrepareBatch(std::int32_t priority) {
    FindBatch(priority);
}

Pseudo3dEngine::Pseudo3dBatch& Pseudo3dEngine::FindBatch(std::int32_t priority) {
    const auto [entry, isNew] = m_batches.try_emplace(priority);
    if (isNew) {
        entry->second.quads.reserve(kBatchRoom);
        entry->second.runs.reserve(kRunRoom);
    }
    return entry->second;
}

void Pseudo3dEngine::AddQuad(std::int32_t priority, const CVemRenderBuffer::CBufferedLayer& picture,
                             const Pseudo3dQuad& quad, const QuadStyle& style) {
    const CVemRenderBuffer::Area& cell = picture.uvRect;
    const float u[] = {cell.left + cell.width * quad.texRect.left, cell.left + cell.width * quad.texRect.right};
    const float v[] = {cell.top + cell.height * quad.texRect.top, cell.top + cell.height * quad.texRect.bottom};

    if (style.mipmapFilter && m_cutsToInk && m_buffer && m_buffer->GetTexture())
        NeedLowerLevels(u, v);

    Pseudo3dBatch& batch = FindBatch(priority);
    if (batch.runs.empty() || batch.runs.back().style != style)
        batch.runs.push_back({batch.quads.size(), style});

    InkCutter::Corners& vertices = batch.quads.emplace_back();
    for (int i = 0; i < 4; ++i) {
        const Vector4& corner = quad.corners[i];
        vertices[i] = {corner.x, corner.y, corner.z, PackColor(quad.colors[i]), u[i % 2], v[i / 2]};
    }
}

void Pseudo3dEngine::PrepareGlow() {
    if (!gfx::IsScreenDrawing())
        return;
    std::vector<gfx::TexturePtr> targets{m_effectTarget};
    m_glow->ListTargets(targets);
    for (const gfx::TexturePtr& target : targets)
        gfx::OfferForPreload(target);
}

void Pseudo3dEngine::PrepareGlowDraws() {
    if (!gfx::IsScreenDrawing())
        return;
    m_glow->PrepareDraws();
    DrawFirstStatesOnce(QuadEffect::Glow);
}

void Pseudo3dEngine::AddMask(const std::shared_ptr<Pseudo3d::Pseudo3dMask>& mask) {
    auto stencil = gfx::DepthStencil::Create(kFieldScreen.width, kFieldScreen.height);
    if (!stencil) {
        zel_log_warning("Pseudo3dEngine", "No stencil surface for a mask: it is left out.");
        return;
    }
    // The device's loader takes its pages ahead of the first frame that draws it, which would fault on each of them.
    if (gfx::IsScreenDrawing())
        gfx::OfferForPreload(stencil);
    m_masks.push_back({mask, std::move(stencil)});
}

void Pseudo3dEngine::SetScissor(bool enable, const QZ2D::Rect* rect) {
    m_scissorEnabled = enable;
    if (rect)
        m_scissor = *rect;
}

bool Pseudo3dEngine::GetScissor(QZ2D::Rect* rect) const {
    if (rect)
        *rect = m_scissor;
    return m_scissorEnabled;
}

void Pseudo3dEngine::SetScreenRotation(QZ2D::Point center, float degrees) {
    m_center = center;
    m_angle = degrees;
    const auto x = static_cast<float>(m_offset.x - center.x);
    const auto y = static_cast<float>(m_offset.y - center.y);
    const Matrix transform =
        MatrixMultiply4x4(MatrixMultiply4x4(Translation({x, y, 0}), RotationZ(degrees * platform::kRadiansPerDegree)),
                          Translation({-x, -y, 0}));
    if (transform == m_screenTransform)
        return;
    m_screenTransformChanged = true;
    m_screenTransform = transform;
    m_toScreen = MatrixMultiply4x4(m_cameraOnScreen, m_screenTransform);
}

void Pseudo3dEngine::SetCameraMatrix(const Matrix& camera) {
    m_cameraOnScreen = MatrixMultiply4x4(camera, kClipToPixels);
    m_toScreen = MatrixMultiply4x4(m_cameraOnScreen, m_screenTransform);
}

void Pseudo3dEngine::Draw() {
    if (!m_buffer || std::ranges::all_of(m_batches, [](const auto& entry) { return entry.second.runs.empty(); }))
        return;

    const gfx::StateGuard saved(m_device);
    const int blendNumber = qz2d::GetRenderContext().GetBlendNumber();
    m_unmasked = m_device.GetDepthStencil();
    PrepareDevice();
    DrawMasks();
    for (auto entry = m_batches.begin(); entry != m_batches.end(); ++entry) {
        if (entry->second.runs.empty())
            continue;
        SelectMask(entry->first, m_unmasked);
        DrawBatch(entry);
    }
    SwitchEffect(QuadEffect::None);
    m_sharedBlur = SharedBlur::None;
    m_unmasked = nullptr;
    for (auto& [priority, batch] : m_batches) {
        batch.quads.clear();
        batch.runs.clear();
    }
    qz2d::GetRenderContext().NoteBlendNumber(blendNumber);
    m_screenTransformChanged = false;
}

gfx::ScissorState Pseudo3dEngine::OwnScissor() const {
    return {m_scissorEnabled,
            {m_scissor.x, m_scissor.y, m_scissor.x + m_scissor.width, m_scissor.y + m_scissor.height}};
}

gfx::ScissorState Pseudo3dEngine::ScissorFor(const QuadStyle& style) const {
    const gfx::ScissorState own = OwnScissor();
    if (m_shownRows >= kFieldScreen.height)
        return own;
    // A glowing quad's glow spreads into the rows that are shown from as far as it reaches under the cover.
    const int reach = style.effect == QuadEffect::Glow ? kGlowReach : 0;
    const gfx::Rect drawn{0, 0, kFieldScreen.width, std::min(m_shownRows + reach, kFieldScreen.height)};
    return {true, own.enabled ? gfx::Intersection(own.rect, drawn) : drawn};
}

void Pseudo3dEngine::PrepareDevice() {
    const bool onScreen =
        PlayVideo::Direct3DUtils::IsWholeScreen(m_device.GetRenderTarget(0), kFieldScreen.width, kFieldScreen.height);
    m_shownRows =
        m_cover && onScreen ? m_cover->HiddenFrom(kFieldScreen.width, kFieldScreen.height) : kFieldScreen.height;
    CDirectX& context = qz2d::GetRenderContext();
    context.SetDefaultRenderStates();
    context.BindTexture(m_buffer->GetTexture(), gfx::Filter::Anisotropic, gfx::Filter::Anisotropic);

    gfx::RenderState& state = m_device.State();
    state.samplers[0].maxAnisotropy = kMaxAnisotropy;
    state.samplers[0].mipBias = 0;
    state.scissor = OwnScissor();
    state.vertexShader = m_vertexShader;
    state.SetVertexMatrix(kViewRegister, kPixelsToClip.data());
    state.SetVertexMatrix(kToScreenRegister, m_toScreen.data());
    state.vertexConstants[kOffsetRegister] = {static_cast<float>(m_offset.x), static_cast<float>(m_offset.y), 0, 0};
}

void Pseudo3dEngine::DrawMasks() {
    std::erase_if(m_masks, [](const MaskEntry& entry) { return entry.mask.expired(); });

    gfx::RenderState& state = m_device.State();
    state.pixelShader = nullptr;
    state.colorWriteMask = gfx::kWriteNone;
    state.stencil = {.enabled = true, .reference = kCovered, .pass = gfx::StencilOp::Replace};
    for (MaskEntry& entry : m_masks) {
        // While the screens are not drawn, neither is the stencil; it is drawn afresh once they are.
        if (!gfx::IsScreenDrawing()) {
            entry.stale = true;
            continue;
        }
        const auto mask = entry.mask.lock();
        if (!entry.stale && !m_screenTransformChanged && !mask->IsDirty())
            continue;
        m_maskVertices.clear();
        for (const Corners& quad : mask->GetWorldQuads())
            for (const int corner : kTriangleCorners)
                m_maskVertices.push_back({quad[corner].x, quad[corner].y, quad[corner].z});
        m_device.SetDepthStencil(entry.stencil);
        m_device.Clear({.depth = 1.0f, .stencil = 0});
        if (!m_maskVertices.empty())
            m_device.Draw(gfx::Primitive::TriangleList, m_maskVertices);
        entry.stale = false;
    }
    state.colorWriteMask = gfx::kWriteAll;
    state.pixelShader = m_plainShader;
}

void Pseudo3dEngine::SelectMask(std::int32_t priority, const gfx::DepthStencilPtr& unmasked) {
    gfx::StencilState stencil{.function = gfx::Compare::Equal};
    const gfx::DepthStencilPtr* surface = &unmasked;
    for (const MaskEntry& entry : m_masks) {
        const auto mask = entry.mask.lock();
        if (!mask->IsEnabled() || !mask->GetPriorityRange().Contains(priority))
            continue;
        stencil.enabled = true;
        stencil.reference = mask->GetMode() == Pseudo3d::MaskMode::Outside ? 0 : kCovered;
        surface = &entry.stencil;
    }
    m_device.State().stencil = stencil;
    if (m_device.GetDepthStencil() != *surface)
        m_device.SetDepthStencil(*surface);
}

void Pseudo3dEngine::CutRun(const Pseudo3dBatch& batch, std::size_t run, std::vector<Pseudo3dVertex>& vertices) {
    const auto& [first, style] = batch.runs[run];
    const std::size_t end = run + 1 < batch.runs.size() ? batch.runs[run + 1].firstQuad : batch.quads.size();
    const float margin = InkMargin(style);
    const QZ2D::Size size{m_buffer->GetWidth(), m_buffer->GetHeight()};
    for (const InkCutter::Corners& quad : std::span(batch.quads).subspan(first, end - first))
        m_cutter.Cut(quad, m_buffer->GetInk(), size, margin, vertices);
}

void Pseudo3dEngine::DrawBatch(Batches::iterator entry) {
    const Pseudo3dBatch& batch = entry->second;
    for (std::size_t i = 0; i < batch.runs.size(); ++i) {
        const QuadStyle& style = batch.runs[i].style;
        m_vertices.clear();
        CutRun(batch, i, m_vertices);
        if (m_vertices.empty())
            continue;
        const std::span<const Pseudo3dVertex> vertices = m_vertices;

        if (m_currentEffect == QuadEffect::Glow && style.effect != QuadEffect::Glow &&
            m_sharedBlur == SharedBlur::None && DrawLaterGlowAhead(entry, i))
            m_sharedBlur = SharedBlur::Drawn;
        SwitchEffect(style.effect);
        m_device.State().scissor = ScissorFor(style);
        qz2d::GetRenderContext().SetRenderState(style.blendMode);
        m_device.State().samplers[0].mipFilter = style.mipmapFilter ? gfx::Filter::Anisotropic : gfx::Filter::None;
        m_device.Draw(gfx::Primitive::TriangleList, vertices);
        qz2d::GetRenderStats().AddDraw(gfx::Primitive::TriangleList, vertices);
        if (style.effect == QuadEffect::Glow && gfx::IsScreenDrawing() && m_sharedBlur != SharedBlur::Drawing)
            MarkGlow(vertices, m_device.State().scissor.enabled ? m_device.State().scissor.rect : kWholeField);
    }
}

gfx::Rect Pseudo3dEngine::FindLaterGlow(Batches::iterator entry, std::size_t run) {
    m_laterRuns.clear();
    m_laterVertices.clear();
    gfx::Rect box;
    for (; entry != m_batches.end(); ++entry, run = 0) {
        const Pseudo3dBatch& batch = entry->second;
        for (; run < batch.runs.size(); ++run) {
            const QuadStyle& style = batch.runs[run].style;
            const std::size_t first = m_laterVertices.size();
            CutRun(batch, run, m_laterVertices);
            const std::size_t count = m_laterVertices.size() - first;
            if (count != 0 && style.effect != QuadEffect::Glow) {
                m_laterVertices.resize(first);
                if (!m_laterRuns.empty())
                    return box;
            } else if (count != 0) {
                m_laterRuns.push_back({entry->first, style, first, count});
                const gfx::ScissorState scissor = ScissorFor(style);
                box = gfx::Union(box, ScreenBox(std::span(m_laterVertices).subspan(first, count),
                                                scissor.enabled ? scissor.rect : kWholeField));
            }
        }
    }
    return box;
}

bool Pseudo3dEngine::DrawLaterGlowAhead(Batches::iterator entry, std::size_t run) {
    if (!gfx::IsScreenDrawing() ||
        !PlayVideo::Direct3DUtils::IsWholeScreen(m_device.GetRenderTarget(0), kFieldScreen.width, kFieldScreen.height))
        return false;
    const gfx::Rect box = FindLaterGlow(entry, run);
    const gfx::Rect around{box.left - kGlowsApart, box.top - kGlowsApart, box.right + kGlowsApart,
                           box.bottom + kGlowsApart};
    if (m_laterRuns.empty() || box.IsEmpty() || !gfx::Intersection(around, m_glowInk).IsEmpty())
        return false;

    CDirectX& context = qz2d::GetRenderContext();
    const int blendNumber = context.GetBlendNumber();
    m_firstInk = std::exchange(m_glowInk, {});
    m_laterGlowTiles.Clear();
    std::swap(m_glowTiles, m_laterGlowTiles);
    {
        // As the two-target shader draws them into the effect target.
        const gfx::StateGuard saved(m_device);
        m_device.SetRenderTarget(0, m_effectTarget);
        m_device.SetRenderTarget(1, nullptr);
        m_device.State().pixelShader = m_plainShader;
        for (const LaterRun& later : m_laterRuns) {
            const std::span<const Pseudo3dVertex> vertices =
                std::span(m_laterVertices).subspan(later.first, later.count);
            SelectMask(later.priority, m_unmasked);
            m_device.State().scissor = ScissorFor(later.style);
            context.SetRenderState(later.style.blendMode);
            m_device.State().samplers[0].mipFilter =
                later.style.mipmapFilter ? gfx::Filter::Anisotropic : gfx::Filter::None;
            m_device.Draw(gfx::Primitive::TriangleList, vertices);
            MarkGlow(vertices, m_device.State().scissor.enabled ? m_device.State().scissor.rect : kWholeField);
        }
    }
    context.NoteBlendNumber(blendNumber);
    std::swap(m_glowTiles, m_laterGlowTiles);
    m_laterReached = GlowReached(m_glowInk);
    m_glowInk = gfx::Union(m_firstInk, m_glowInk);
    return true;
}

gfx::Rect Pseudo3dEngine::ScreenBox(std::span<const Pseudo3dVertex> vertices, const gfx::Rect& clip) const {
    ProjectedBox box(m_offset, kFieldScreen);
    for (std::size_t first = 0; first < vertices.size(); first += kTriangleCount) {
        std::array<ProjectedCorner, kTriangleCount> triangle;
        const std::size_t count = std::min(kTriangleCount, vertices.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            const Pseudo3dVertex& vertex = vertices[first + i];
            const Vector4 point = Transform(Vector4{vertex.x, vertex.y, vertex.z, 0}, m_toScreen);
            triangle[i] = {point.x, point.y, point.w};
        }
        box.Add(std::span(triangle).first(count));
    }
    return gfx::Intersection(box.Box(), clip);
}

gfx::Rect Pseudo3dEngine::GlowReached(const gfx::Rect& ink) const {
    gfx::Rect reached = gfx::Intersection(
        {ink.left - kGlowReach, ink.top - kGlowReach, ink.right + kGlowReach, ink.bottom + kGlowReach}, kWholeField);
    if (const gfx::ScissorState own = OwnScissor(); own.enabled)
        reached = gfx::Intersection(reached, own.rect);
    // Nor is the glow laid where the cover hides it.
    return gfx::Intersection(reached, {0, 0, kFieldScreen.width, m_shownRows});
}

void Pseudo3dEngine::LayGlow(GlowTiles& tiles, const gfx::Rect& changed) {
    if (changed.IsEmpty())
        return;
    const gfx::StateGuard saved(m_device);
    gfx::RenderState& state = m_device.State();
    state.stencil.enabled = false;
    state.pixelShader = nullptr;
    for (const gfx::Rect& laid : tiles.Rects(changed)) {
        state.scissor = {true, laid};
        m_glow->Draw({});
    }
}

void Pseudo3dEngine::MarkGlow(std::span<const Pseudo3dVertex> vertices, const gfx::Rect& clip) {
    ProjectedBox box(m_offset, kFieldScreen);
    for (std::size_t first = 0; first < vertices.size(); first += kTriangleCount) {
        std::array<ProjectedCorner, kTriangleCount> triangle;
        const std::size_t count = std::min(kTriangleCount, vertices.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            const Pseudo3dVertex& vertex = vertices[first + i];
            // As the vertex shader places it.
            const Vector4 point = Transform(Vector4{vertex.x, vertex.y, vertex.z, 0}, m_toScreen);
            triangle[i] = {point.x, point.y, point.w};
        }
        PlacedTriangle placed;
        if (!box.Place(std::span(triangle).first(count), placed)) {
            box.AddWhole();
            m_inkTiles.Mark(clip);
            m_glowTiles.Mark(clip);
            continue;
        }
        box.Add(placed);
        m_inkTiles.Mark(placed.Corners(), clip);
        m_glowTiles.Mark(placed.Corners(), clip);
    }
    m_glowInk = gfx::Union(m_glowInk, gfx::Intersection(box.Box(), clip));
}

// The lower levels are read only in software, whose bilinear taps stay close to the quad; anisotropic ones on a
// graphics card might reach anywhere, and there all levels are made anew.
void Pseudo3dEngine::NeedLowerLevels(const float (&u)[2], const float (&v)[2]) {
    const auto texels = [](float share, int size, int past) {
        return static_cast<int>(std::floor(share * static_cast<float>(size))) + past;
    };
    // Twice what a tap may read past the quad, so that even the outer texels of each level are whole.
    const int margin = 2 << m_buffer->GetTexture()->LevelCount();
    const auto [left, right] = std::minmax(u[0], u[1]);
    const auto [top, bottom] = std::minmax(v[0], v[1]);
    const int width = m_buffer->GetWidth(), height = m_buffer->GetHeight();
    m_buffer->NeedLowerLevels({texels(left, width, -margin), texels(top, height, -margin),
                               texels(right, width, margin + 1), texels(bottom, height, margin + 1)});
}

float Pseudo3dEngine::InkMargin(const QuadStyle& style) const {
    // Anisotropic taps may lie anywhere along a pixel's footprint, which has no bound.
    if (!m_cutsToInk)
        return std::numeric_limits<float>::infinity();
    // A bilinear tap reads a texel within one of it. A mip texel stands for up to two at each level below, and a tap
    // in the smallest level reads one more of its texels.
    const int levels = style.mipmapFilter && m_buffer->GetTexture() ? m_buffer->GetTexture()->LevelCount() : 1;
    return static_cast<float>((1 << levels) + kInkSlack);
}

// Glowing quads go to the screen and to the effect target at once; the blur of that target is laid over them.
void Pseudo3dEngine::SwitchEffect(QuadEffect effect) {
    if (std::exchange(m_currentEffect, effect) == effect)
        return;
    gfx::RenderState& state = m_device.State();
    if (effect == QuadEffect::Glow) {
        // Nobody sees the blur while the screens are not drawn, nor so the target it is made of.
        if (!gfx::IsScreenDrawing())
            return;
        // Drawn into the effect target already, and blurred: now onto the screen alone.
        if (m_sharedBlur == SharedBlur::Made) {
            m_sharedBlur = SharedBlur::Drawing;
            return;
        }
        // The rest of the target is clear already.
        if (!m_glowInk.IsEmpty())
            m_device.ColorFill(m_effectTarget, m_glowInk, gfx::kTransparent);
        m_glowInk = {};
        m_inkTiles.Clear();
        m_glowTiles.Clear();
        m_device.SetRenderTarget(1, m_effectTarget);
        state.pixelShader = m_twoTargetShader;
        return;
    }
    m_device.SetRenderTarget(1, nullptr);
    state.pixelShader = m_plainShader;
    // Nobody sees the blur while the screens are not drawn.
    if (!gfx::IsScreenDrawing())
        return;

    if (m_sharedBlur == SharedBlur::Drawing) {
        m_sharedBlur = SharedBlur::None;
        LayGlow(m_laterGlowTiles, m_laterChanged);
        return;
    }
    if (m_glowInk.IsEmpty())
        return;
    // With a later glow drawn ahead, its reach is blurred too, and laid once it is drawn.
    const bool shared = m_sharedBlur == SharedBlur::Drawn;
    const gfx::Rect reached = GlowReached(shared ? m_firstInk : m_glowInk);
    const gfx::Rect shown = shared ? gfx::Union(reached, m_laterReached) : reached;
    if (shown.IsEmpty()) {
        m_sharedBlur = SharedBlur::None;
        return;
    }
    // What glows is mostly a small part of the field: what the glow does not reach is not blurred, nor laid. Within
    // the box around it, only the tiles near a glowing triangle are read from and laid over.
    const gfx::Rect changed = [&] {
        const gfx::StateGuard saved(m_device);
        m_device.State().stencil.enabled = false;
        m_device.State().pixelShader = nullptr;
        return m_glow->ApplyWithin(m_effectTarget, shown, m_glowInk, m_inkTiles.Rects(m_glowInk));
    }();
    LayGlow(m_glowTiles, gfx::Intersection(changed, reached));
    if (shared) {
        m_laterChanged = gfx::Intersection(changed, m_laterReached);
        m_sharedBlur = SharedBlur::Made;
    }
}

}  // namespace Graphics
