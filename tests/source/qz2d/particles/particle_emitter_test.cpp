#include "qz2d/particles/particle_emitter.h"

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

}  // namespace
