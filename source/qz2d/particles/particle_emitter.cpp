#include "qz2d/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/gfx/device.h"
#include "host/gfx/texture.h"
#include "platform/math/numbers.h"
#include "qz2d/render/render_context.h"

using namespace QZ2D;

namespace ParticleEmitter {
namespace {

/// The blends under which a quad of no alpha leaves the screen as it was: each weighs the source's colour by its
/// alpha, and the alpha's own blend keeps the screen's.
constexpr int kBlendsWeighedByAlpha[] = {kBlendNormal, kBlendAdd, kBlendSubtract, kBlendSubtractAlternate};
constexpr int kAlphaShift = 24;
/// The blends that leave the same screen whatever the order of the quads: each adds to the screen, or takes from it,
/// a share of the source alone, held to the colour's range.
constexpr int kBlendsInAnyOrder[] = {kBlendAdd, kBlendSubtract};
/// Quads handed to the rasteriser at a time: a software one draws those while the rest are laid out, where a pass of
/// all of them would wait for the last.
constexpr std::size_t kQuadsAPass = 200;
/// Between a levelled texture's levels: the nearer one.
constexpr gfx::Filter kLevelFilter = gfx::Filter::Point;

constexpr Channel CParticle::*kChannels[] = {
    &CParticle::x,      &CParticle::y,   &CParticle::scaleX, &CParticle::scaleY, &CParticle::angleA, &CParticle::angleB,
    &CParticle::angleC, &CParticle::red, &CParticle::green,  &CParticle::blue,   &CParticle::alpha};

void Move(CParticle& particle) {
    for (const auto member : kChannels) {
        Channel& channel = particle.*member;
        channel.velocity += channel.acceleration;
        channel.value += channel.velocity;
    }
}

gfx::Color ColorOf(const CParticle& particle) {
    const auto limited = [](const Channel& channel) { return std::clamp(channel.value, 0.0f, 1.0f); };
    return ToARGB({limited(particle.red), limited(particle.green), limited(particle.blue), limited(particle.alpha)});
}

/// A particle's quad on the screen, and the level of a levelled texture nearest to its size there.
struct Placed {
    QuadStrip::Corners corners;
    int level;
};

/// The level that a sampler's level of detail picks between the nearer two: a quad drawn at a scale of 1 / 2^lod
/// reads level lod, rounded down from each half.
int NearerLevel(float pixelsATexel, int levels) {
    constexpr float kHalfLevel = 0.5f;
    const float lod = pixelsATexel > 0 ? -std::log2(pixelsATexel) : static_cast<float>(levels);
    if (lod <= kHalfLevel)
        return 0;
    return std::min(static_cast<int>(std::ceil(lod + kHalfLevel)) - 1, levels - 1);
}

Placed Place(const CParticle& particle, int levels) {
    const Turn a(particle.angleA.value), b(particle.angleB.value), c(particle.angleC.value);
    const float scaleX = particle.scaleX.value, scaleY = particle.scaleY.value;
    const PointF alongX{(c.sine * b.sine * a.sine + c.cosine * a.cosine) * scaleX, c.sine * scaleX * b.cosine};
    const PointF alongY{(c.cosine * scaleY * b.sine * a.sine - c.sine * a.cosine) * scaleY,
                        c.cosine * scaleY * b.cosine};
    Placed placed{particle.corners, 0};
    for (QuadStrip::Corner& corner : placed.corners)
        corner = {corner.x * alongX.x + corner.y * alongY.x + particle.x.value,
                  corner.x * alongX.y + corner.y * alongY.y + particle.y.value};
    // The sampler takes the level of detail from the sharper shrinking of the two sides.
    placed.level = NearerLevel(std::min(std::hypot(alongX.x, alongX.y), std::hypot(alongY.x, alongY.y)), levels);
    return placed;
}

}  // namespace

CParticleEmitter::CParticleEmitter(int capacity) : m_pool(std::max(capacity, 0)) {
    m_live.reserve(m_pool.size());
    for (auto particle = m_pool.rbegin(); particle != m_pool.rend(); ++particle)
        m_free.push_back(&*particle);
    m_quads.Reserve(m_pool.size() * QuadStrip::kVerticesPerQuad);
    m_hook = AddPostLevelCallback(kMainScreenGroup, [this](int level) { Draw(level); });
}

void CParticleEmitter::SetTexture(int priority, gfx::TexturePtr texture, gfx::LevelAtlas levelsApart) {
    m_priority = priority;
    m_texture = std::move(texture);
    m_levelsApart = std::move(levelsApart);
    m_sprites.clear();
}

void CParticleEmitter::AddSprite(int x, int y, int width, int height) {
    m_sprites.push_back({x, y, width, height});
}

CParticle& CParticleEmitter::AllocParticle() {
    if (m_free.empty())
        return m_dummy = {};
    CParticle& particle = *m_live.emplace_back(m_free.back());
    m_free.pop_back();
    return particle = {};
}

CParticle& CParticleEmitter::EmitParticle(int sprite) {
    CParticle& particle = AllocParticle();
    if (!InRange(sprite, 0, static_cast<int>(m_sprites.size())))
        return particle;
    const auto [x, y, width, height] = m_sprites[sprite];
    particle.corners = CornersOf(static_cast<float>(-(width / 2)), static_cast<float>(-(height / 2)),
                                 static_cast<float>(width), static_cast<float>(height));
    const Size texels = m_texture ? Size{m_texture->Width(), m_texture->Height()} : Size{1, 1};
    const auto share = [](int texel, int count) {
        return (static_cast<float>(texel) - 0.5f) / static_cast<float>(count);
    };
    particle.textureArea = {share(x, texels.width), share(x + width, texels.width), share(y, texels.height),
                            share(y + height, texels.height)};
    return particle;
}

void CParticleEmitter::Update() {
    std::size_t kept = 0;
    for (CParticle* particle : m_live) {
        Move(*particle);
        if (particle->life-- < 1)
            m_free.push_back(particle);
        else
            m_live[kept++] = particle;
    }
    m_live.resize(kept);
}

void CParticleEmitter::Draw(int priority) {
    if (m_live.empty() || priority != m_priority)
        return;
    CDirectX& context = qz2d::GetRenderContext();
    const int blendBefore = context.GetBlendNumber();
    context.SetDefaultShaders();
    context.SetRenderState(blendMode);
    context.BindTexture(m_texture ? m_texture : context.GetWhiteTexture(), gfx::Filter::Linear, gfx::Filter::Linear);
    // A particle is an upright or turned flat quad, so its pixels all read its texture at one level of detail: the
    // nearer of a levelled texture's levels gives it the picture of its size, where a blend with the next level would
    // read twice the texels for a share of a level's blur on a quad that moves, turns and fades in every frame.
    gfx::SamplerState& sampler = context.GetDevice().State().samplers[0];
    const gfx::Filter mipFilterBefore = std::exchange(sampler.mipFilter, kLevelFilter);
    context.SetColorConstants(multiplyColor, &offsetColor);
    context.UploadProjection();

    const Size texels = m_texture ? Size{m_texture->Width(), m_texture->Height()} : Size{1, 1};
    // Most particles have left the screen long before they die.
    m_quads.LeaveOutBeyond(context.ReachableArea());
    // Under a blend whose screen comes out the same in any order of the quads, they are drawn level by level with the
    // sampler held to the level, so that it does no level of detail work for their pixels. A screen-mapped quad keeps
    // the level of detail of its place.
    const int levels = m_texture ? m_texture->LevelCount() : 1;
    const bool byLevel = !screenMapped && levels > 1 && std::ranges::count(kBlendsInAnyOrder, blendMode) > 0;
    // A particle that has faded out is drawn for nobody, unless a colour added to every one gives it an alpha.
    const bool fadedUnseen = offsetColor.a <= 0 && std::ranges::count(kBlendsWeighedByAlpha, blendMode) > 0;
    m_drawn.clear();
    for (const CParticle* particle : m_live) {
        const gfx::Color color = ColorOf(*particle);
        if (fadedUnseen && color >> kAlphaShift == 0)
            continue;
        const Placed placed = Place(*particle, levels);
        m_drawn.push_back({particle, placed.corners, color, byLevel ? placed.level : 0});
    }
    for (int level = 0; level < (byLevel ? levels : 1); ++level) {
        // A lower level kept apart is read from its atlas, at the atlas's level 0.
        const bool apart = byLevel && level > 0 && m_levelsApart && level < m_levelsApart.levels;
        if (apart && level == 1)
            context.BindTexture(m_levelsApart.texture, gfx::Filter::Linear, gfx::Filter::Linear);
        sampler.onlyLevel = byLevel ? static_cast<std::int8_t>(apart ? 0 : level) : gfx::kLevelOfDetail;
        for (const Drawn& drawn : m_drawn) {
            if (drawn.level != level)
                continue;
            const Bounds& area = drawn.particle->textureArea;
            if (screenMapped)
                m_quads.AddScreenMapped(drawn.corners, texels, drawn.color);
            else if (apart)
                m_quads.Add(drawn.corners,
                            {m_levelsApart.U(area.left, level), m_levelsApart.U(area.right, level),
                             m_levelsApart.V(area.top, level), m_levelsApart.V(area.bottom, level)},
                            drawn.color);
            else
                m_quads.Add(drawn.corners, area, drawn.color);
            if (m_quads.QuadCount() == kQuadsAPass) {
                m_quads.Flush();
                context.GetDevice().EndPass();
            }
        }
        m_quads.Flush();
    }

    sampler.mipFilter = mipFilterBefore;
    sampler.onlyLevel = gfx::kLevelOfDetail;
    context.ResetScissor();
    context.SetRenderState(blendBefore);
}

}  // namespace ParticleEmitter
