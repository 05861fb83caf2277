#pragma once

#include <cstddef>
#include <vector>

#include "host/gfx/level_atlas.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/render/quad_strip.h"
#include "qz2d/types.h"

namespace ParticleEmitter {

/// A value that moves by itself, frame by frame.
struct Channel {
    float value = 0;
    float velocity = 0;
    float acceleration = 0;
};

struct CParticle {
    Channel x, y;
    Channel scaleX{1}, scaleY{1};
    Channel angleA, angleB, angleC;  ///< Yaw, pitch and roll in degrees.
    Channel red{1}, green{1}, blue{1}, alpha{1};
    int life = 120;  ///< It is moved once more than this.
    QZ2D::QuadStrip::Corners corners{};
    QZ2D::Bounds textureArea;
};

/// Many small quads of one texture (sparks, petals, confetti), drawn on the main screen after the layers of its
/// priority, in one call a pass of a few hundred. The owner emits them, gives them their start values and calls Update
/// once a frame.
class CParticleEmitter {
public:
    explicit CParticleEmitter(int capacity);
    CParticleEmitter(const CParticleEmitter&) = delete;
    CParticleEmitter& operator=(const CParticleEmitter&) = delete;

    /// Forgets the sprites. With an atlas of the texture's lower levels, a particle that reads one of those reads it
    /// there, with the same texels and filter.
    void SetTexture(int priority, gfx::TexturePtr texture, gfx::LevelAtlas levelsApart = {});
    /// A rectangle of the texture, in texels; sprites count from 0.
    void AddSprite(int x, int y, int width, int height);

    /// The particle stays where it is until it dies. When the pool is full it is one that is never drawn.
    CParticle& EmitParticle(int sprite);
    /// The same without a sprite.
    CParticle& AllocParticle();

    void Update();
    /// The engine calls it for each priority.
    void Draw(int priority);

    std::size_t GetLiveCount() const { return m_live.size(); }

    QZ2D::ColorF multiplyColor = vem::kWhite;
    QZ2D::ColorF offsetColor;
    int blendMode = QZ2D::kBlendNormal;  ///< A QZ2D::BlendNumber.
    /// For a texture that holds a picture of the screen: each particle shows the part of it under its own place,
    /// whatever its sprite.
    bool screenMapped = false;

private:
    int m_priority = 0;
    gfx::TexturePtr m_texture;
    gfx::LevelAtlas m_levelsApart;
    std::vector<QZ2D::Rect> m_sprites;
    std::vector<CParticle> m_pool;
    std::vector<CParticle*> m_live;  ///< Oldest first.
    std::vector<CParticle*> m_free;  ///< The next one last.
    CParticle m_dummy;
    /// The particles of a frame that are drawn, where they are drawn.
    struct Drawn {
        const CParticle* particle;
        QZ2D::QuadStrip::Corners corners;
        gfx::Color color;
        int level;
    };
    std::vector<Drawn> m_drawn;
    QZ2D::QuadStrip m_quads;
    QZ2D::DrawHook m_hook;
};

}  // namespace ParticleEmitter
