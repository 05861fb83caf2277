#include "qz2d/particles/particle_emitter.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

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

// A particle shows its sprite upright, each corner of the sprite at its own corner, and nothing joins it to the next.
// One mapped to the screen shows the picture under it whatever its sprite: a position's coordinate is half a texel
// short of it, as a mask's triangle takes it, so each pixel shows the texel one up and to the left.
TEST_F(Particles, ShowTheirSpriteUprightOrThePictureUnderThem) {
    gfx::Image quarters(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            quarters.At(x, y) = y < 4 ? (x < 4 ? 0xFFFF0000 : 0xFF00FF00) : (x < 4 ? 0xFF0000FF : gfx::kWhite);
    }
    // Both particles' pixels: the sprite's from 4 to 11, the corner's at 0 and 1 across and 13 and 14 down.
    const auto isOnAParticle = [](int x, int y) {
        return (x >= 4 && x < 12 && y >= 4 && y < 12) || (x < 2 && y >= 13 && y < 15);
    };
    const auto lit = [&](const gfx::Image& screen) {
        std::vector<std::pair<int, int>> outside;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (!isOnAParticle(x, y) && screen.At(x, y) != gfx::kBlack)
                    outside.emplace_back(x, y);
            }
        }
        return outside;
    };
    CParticleEmitter emitter(2);
    emitter.SetTexture(30, gfx::Texture::FromImage(quarters));
    emitter.AddSprite(0, 0, 8, 8);
    emitter.AddSprite(0, 0, 2, 2);
    CParticle& particle = emitter.EmitParticle(0);
    particle.x.value = 8;
    particle.y.value = 8;
    CParticle& corner = emitter.EmitParticle(1);
    corner.x.value = 1;
    corner.y.value = 14;
    gfx::Image screen = Render();
    EXPECT_EQ(screen.At(5, 5), 0xFFFF0000);
    EXPECT_EQ(screen.At(10, 5), 0xFF00FF00);
    EXPECT_EQ(screen.At(5, 10), 0xFF0000FF);
    EXPECT_EQ(screen.At(10, 10), gfx::kWhite);
    EXPECT_TRUE(lit(screen).empty());

    const gfx::Image picture = test::PatternImage(kSize, kSize);
    emitter.SetTexture(30, gfx::Texture::FromImage(picture));
    emitter.screenMapped = true;
    screen = Render();
    for (int y = 5; y <= 10; ++y) {
        for (int x = 5; x <= 10; ++x)
            EXPECT_EQ(screen.At(x, y), picture.At(x - 1, y - 1)) << x << ", " << y;
    }
    EXPECT_TRUE(lit(screen).empty());
}

// A particle smaller than its sprite reads its texture's levels at the one level of detail that its flat quad has:
// the nearer level alone. Stripes two texels wide are stripes of one at level 1 and an even grey at level 2, so a
// quad at a third of its sprite's size (level 1.6) shows only that grey, where level 0 or a blend with level 1 would
// stripe it.
TEST_F(Particles, SmallerThanTheirSpriteReadTheNearerLevelAlone) {
    constexpr int kStripes = 32;
    gfx::Image stripes(kStripes, kStripes);
    for (int y = 0; y < kStripes; ++y) {
        for (int x = 0; x < kStripes; ++x)
            stripes.At(x, y) = x / 2 % 2 ? gfx::kWhite : gfx::kBlack;
    }
    CParticleEmitter emitter(1);
    emitter.SetTexture(30, gfx::Texture::FromImage(stripes, true));
    emitter.AddSprite(0, 0, kStripes, kStripes);
    CParticle& particle = emitter.EmitParticle(0);
    particle.x.value = particle.y.value = kSize / 2;
    particle.scaleX.value = particle.scaleY.value = 0.33f;
    const gfx::Image screen = Render();
    for (int y = 5; y < 11; ++y) {
        for (int x = 5; x < 11; ++x) {
            const gfx::Color grey = screen.At(x, y);
            EXPECT_TRUE(grey == 0xFF7F7F7F || grey == 0xFF808080) << x << ", " << y << ": " << std::hex << grey;
        }
    }
}

// Under a blend that adds, the particles are drawn level by level, each reading the level that the sampler's own level
// of detail would have picked: turned and at every size, one comes out as it does under the normal blend on black.
TEST_F(Particles, UnderAnAddingBlendReadTheLevelOfTheirSize) {
    constexpr int kTexels = 32;
    CParticleEmitter emitter(1);
    emitter.SetTexture(30, gfx::Texture::FromImage(test::PatternImage(kTexels, kTexels), true));
    emitter.AddSprite(0, 0, kTexels / 2, kTexels / 2);
    CParticle& particle = emitter.EmitParticle(0);
    particle.x.value = particle.y.value = kSize / 2;
    for (const float scale : {1.0f, 0.8f, 0.6f, 0.45f, 0.33f, 0.2f, 0.15f, 0.1f}) {
        for (const float angle : {0.0f, 30.0f}) {
            particle.scaleX.value = particle.scaleY.value = scale;
            particle.angleC.value = angle;
            emitter.blendMode = QZ2D::kBlendNormal;
            const gfx::Image normal = Render();
            emitter.blendMode = QZ2D::kBlendAdd;
            const gfx::Image added = Render();
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x)
                    ASSERT_EQ(added.At(x, y), normal.At(x, y)) << scale << " at " << angle << ": " << x << ", " << y;
            }
        }
    }
}

// A texture's lower levels kept apart in an atlas give a particle the pixels that the texture's own levels give it,
// turned and at every size.
TEST_F(Particles, ReadLowerLevelsKeptApartAsTheTexturesOwn) {
    constexpr int kTexels = 64;
    constexpr int kLevels = 5;
    const gfx::TexturePtr pattern = gfx::Texture::FromImage(test::PatternImage(kTexels, kTexels));
    const auto made = [&] {
        gfx::TexturePtr texture = gfx::Texture::CreateRenderTarget(kTexels, kTexels, gfx::Format::A8R8G8B8, kLevels);
        m_device->StretchRect(pattern, std::nullopt, texture, std::nullopt, gfx::Filter::Point);
        return texture;
    };
    const gfx::Rect whole = {0, 0, kTexels, kTexels};
    const gfx::TexturePtr own = made();
    m_device->RebuildLevels(own, std::span(&whole, 1));
    const gfx::TexturePtr apart = made();
    const gfx::LevelAtlas atlas = gfx::MakeLevelAtlas(*apart);
    m_device->RebuildLevelsApart(apart, std::span(&whole, 1), atlas);

    CParticleEmitter emitter(1);
    emitter.blendMode = QZ2D::kBlendAdd;
    CParticle* particle = nullptr;
    const auto shown = [&](gfx::TexturePtr texture, gfx::LevelAtlas levelsApart, float scale, float angle) {
        emitter.SetTexture(30, std::move(texture), std::move(levelsApart));
        // Within the texture, a texel from its edges at every level.
        emitter.AddSprite(kTexels / 4, kTexels / 4, kTexels / 2, kTexels / 2);
        if (!particle)
            particle = &emitter.EmitParticle(0);
        particle->x.value = particle->y.value = kSize / 2;
        particle->scaleX.value = particle->scaleY.value = scale;
        particle->angleC.value = angle;
        return Render();
    };
    for (const float scale : {1.0f, 0.5f, 0.4f, 0.3f, 0.2f, 0.15f, 0.12f, 0.1f}) {
        for (const float angle : {0.0f, 30.0f}) {
            const gfx::Image fromOwn = shown(own, {}, scale, angle);
            const gfx::Image fromAtlas = shown(apart, atlas, scale, angle);
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x)
                    ASSERT_EQ(fromAtlas.At(x, y), fromOwn.At(x, y))
                        << scale << " at " << angle << ": " << x << ", " << y;
            }
        }
    }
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
