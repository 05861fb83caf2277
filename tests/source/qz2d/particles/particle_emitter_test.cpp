#include "qz2d/particles/particle_emitter.h"

#include <utility>

#include "qz2d/render/render_stats.h"
#include "tests/support/layer_stage.h"

using namespace ParticleEmitter;

namespace {

using Particles = test::LayerStage;

TEST_F(Particles, MoveOnceMoreThanTheirLifeAndFreeTheirSlot) {
    CParticleEmitter emitter(3);
    CParticle& brief = emitter.AllocParticle();
    brief.life = 0;
    CParticle& falling = emitter.AllocParticle();
    falling.life = 2;
    falling.y = {.value = 10, .velocity = 1, .acceleration = 2};

    emitter.Update();
    emitter.Update();
    EXPECT_EQ(falling.y.value, 18);
    EXPECT_EQ(emitter.GetLiveCount(), 1u);
    EXPECT_EQ(&emitter.AllocParticle(), &brief);
    EXPECT_EQ(brief.life, 120);
    emitter.Update();
    EXPECT_EQ(emitter.GetLiveCount(), 1u);
}

TEST_F(Particles, AreDrawnInOneCallUpToTheCapacity) {
    CParticleEmitter emitter(2);
    emitter.SetTexture(30, gfx::Texture::FromImage(gfx::Image(8, 8, gfx::kWhite)));
    emitter.AddSprite(0, 0, 8, 2);
    for (const float x : {3.0f, 12.0f, 8.0f}) {
        CParticle& particle = emitter.EmitParticle(0);
        particle.x.value = x;
        particle.y.value = 8;
        particle.angleC.value = 90;
        particle.red.value = 2;
        particle.green.value = -1;
    }
    qz2d::GetRenderStats().Clear();
    const gfx::Image screen = Render();
    EXPECT_EQ(screen.At(3, 5), 0xFFFF00FF);
    EXPECT_EQ(screen.At(12, 10), 0xFFFF00FF);
    EXPECT_EQ(screen.At(8, 8), gfx::kBlack);
    EXPECT_EQ(qz2d::GetRenderStats().Current().drawCalls, 1u);
    EXPECT_EQ(qz2d::GetRenderStats().Current().primitives, 8u);
}

// A faded particle under a blend that weighs it by its alpha leaves the screen as it was, and is left out; a colour
// added to every particle gives it an alpha, and the lightening blend takes its colour whatever its alpha.
TEST_F(Particles, ThatHaveFadedOutAreDrawnOnlyWhereTheyWouldShow) {
    struct Case {
        int blend;
        float addedAlpha;
        unsigned primitives;
    };
    for (const auto& [blend, addedAlpha, primitives] : {Case{QZ2D::kBlendAdd, 0, 2},
                                                        {QZ2D::kBlendNormal, 0, 2},
                                                        {QZ2D::kBlendSubtract, 0, 2},
                                                        {QZ2D::kBlendAdd, 0.5f, 8},
                                                        {QZ2D::kBlendLighten, 0, 8}}) {
        CParticleEmitter emitter(2);
        emitter.SetTexture(30, gfx::Texture::FromImage(gfx::Image(8, 8, gfx::kWhite)));
        emitter.AddSprite(0, 0, 8, 2);
        for (const auto& [x, alpha] : {std::pair{3.0f, 1.0f}, {12.0f, -0.5f}}) {
            CParticle& particle = emitter.EmitParticle(0);
            particle.x.value = x;
            particle.y.value = 8;
            particle.alpha.value = alpha;
        }
        emitter.blendMode = blend;
        emitter.offsetColor = {0, 0, 0, addedAlpha};
        qz2d::GetRenderStats().Clear();
        const gfx::Image screen = Render();
        EXPECT_EQ(qz2d::GetRenderStats().Current().primitives, primitives) << blend << " " << addedAlpha;
        if (primitives == 2) {
            EXPECT_EQ(screen.At(12, 8), gfx::kBlack) << blend;
        }
    }
}

// A particle that lies wholly off the 16 x 16 target, past any edge, draws nothing and is left out; one that reaches
// into it by a pixel is drawn there.
TEST_F(Particles, ThatLieWhollyOffTheTargetAreLeftOut) {
    CParticleEmitter emitter(6);
    emitter.SetTexture(30, gfx::Texture::FromImage(gfx::Image(8, 8, gfx::kWhite)));
    emitter.AddSprite(0, 0, 8, 2);
    for (const auto& [x, y] : {std::pair{8.0f, 4.0f}, {-3.5f, 8}, {-5.0f, 12}, {8, -2}, {20.5f, 8}, {8, 17}}) {
        CParticle& particle = emitter.EmitParticle(0);
        particle.x.value = x;
        particle.y.value = y;
    }
    qz2d::GetRenderStats().Clear();
    const gfx::Image screen = Render();
    EXPECT_EQ(qz2d::GetRenderStats().Current().primitives, 8u);
    EXPECT_EQ(screen.At(8, 4), gfx::kWhite);
    EXPECT_EQ(screen.At(0, 8), gfx::kWhite);
    EXPECT_EQ(screen.At(0, 12), gfx::kBlack);
}

// Hundreds of particles go to the rasteriser in passes of a few hundred, one call each, in the order they came.
TEST_F(Particles, ManyAreDrawnInOneCallAPass) {
    constexpr int kParticles = 450;
    CParticleEmitter emitter(kParticles);
    emitter.SetTexture(30, gfx::Texture::FromImage(gfx::Image(8, 8, gfx::kWhite)));
    emitter.AddSprite(0, 0, 2, 2);
    for (int n = 0; n < kParticles; ++n) {
        CParticle& particle = emitter.EmitParticle(0);
        particle.x.value = static_cast<float>(n % 16);
        particle.y.value = static_cast<float>(n / 16 % 16);
        particle.red.value = n < kParticles - 1 ? 1.0f : 0.0f;
    }
    qz2d::GetRenderStats().Clear();
    const gfx::Image screen = Render();
    EXPECT_EQ(qz2d::GetRenderStats().Current().drawCalls, 3u);
    EXPECT_EQ(screen.At(1, 12), 0xFF00FFFF);
    EXPECT_EQ(screen.At(0, 0), gfx::kWhite);
}

}  // namespace
