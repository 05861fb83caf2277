#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/view/background/background_set.h"
#include "host/gfx/texture.h"
#include "host/gfx/vertex.h"
#include "qz2d/types.h"

namespace Graphics {
class NoiseEffect;
}

namespace Game {

class ScreenCover;

/// How the lane lies in this frame. Angles are in degrees.
struct TunnelPose {
    std::optional<QZ2D::PointF> viewPoint;  ///< the pixel that the tube vanishes in
    float cameraTilt = 0;                   ///< from its rest
    float laneTilt = 0;
    float roll = 0;
};

int CountTunnelBands(float ringSpacing);
/// Reads the tube's pictures on this thread for the next tunnel that is made of the same description.
void ReadTunnelPicturesAhead(const BackgroundTunnelDesc& desc);

/// A textured tube behind the lane, which scrolls with the tempo and fades with the distance.
class BackgroundTunnel {
public:
    explicit BackgroundTunnel(BackgroundTunnelDesc desc);

    void Advance(float distance) { m_scroll += distance; }
    void SetCleared(bool cleared) { m_cleared = cleared; }
    /// Draws it into a texture of its own. Null when there is nothing to see.
    gfx::TexturePtr Render(const TunnelPose& pose) const;
    /// Adds it to the picture straight, as adding what `Render` gives would, when the target is a screen's, but for
    /// the rows that `cover` (may be null) hides. False, with nothing drawn, for any other target.
    bool AddDirectly(const TunnelPose& pose, const ScreenCover* cover = nullptr) const;

private:
    const gfx::TexturePtr& Picture() const;
    bool CanDraw(const TunnelPose& pose) const;
    void DrawTube(const TunnelPose& pose) const;

    BackgroundTunnelDesc m_desc;
    gfx::TexturePtr m_normalTexture, m_clearTexture, m_target;
    bool m_cleared = false;
    float m_scroll = 0;
    /// The tube's vertices, made anew for each draw in the room of the last.
    mutable std::vector<gfx::TexturedVertex> m_tube;
};

enum class TunnelTransition { Cut, Noise, Fade };

/// Adds one tunnel to the picture, or two while one gives way to the other. The tunnels must outlive it.
class MultiBackgroundTunnelAnimator {
public:
    class IAnimation;

    MultiBackgroundTunnelAnimator();
    ~MultiBackgroundTunnelAnimator();

    /// Makes the two noise effects of a noise transition now, where it may come, with their pictures' storage made
    /// meanwhile where the screens are drawn: every transition then takes them at rest.
    void PrepareNoise();
    void Start(TunnelTransition kind, const BackgroundTunnel& tunnel, float duration);
    void Update(float seconds);
    /// `cover`: as in `BackgroundTunnel::AddDirectly`.
    void Draw(const TunnelPose& pose, const ScreenCover* cover = nullptr) const;
    /// Whether two tunnels are on screen, one giving way to the other.
    bool IsSwitching() const { return m_animation != nullptr; }

private:
    std::unique_ptr<IAnimation> m_animation;
    /// The outgoing tunnel's and the incoming one's, once prepared.
    std::shared_ptr<Graphics::NoiseEffect> m_fromNoise, m_toNoise;
    const BackgroundTunnel* m_previous = nullptr;
    const BackgroundTunnel* m_current = nullptr;
    float m_elapsed = 0;
    float m_duration = 0;
};

}  // namespace Game
