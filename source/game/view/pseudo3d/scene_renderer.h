#pragma once

#include <memory>
#include <optional>

#include "game/view/pseudo3d/game_world.h"
#include "qz2d/types.h"

class CVemRenderBuffer;

namespace Graphics {
class Pseudo3dEngine;
}

namespace Game {

/// The graphics of one play field: the buffer of its pictures, the engine that projects them, and its spaces.
class GameSceneRenderer {
public:
    GameSceneRenderer(std::shared_ptr<CVemRenderBuffer> buffer, QZ2D::Priority enginePriority);

    CVemRenderBuffer& GetRenderBuffer() const { return *m_buffer; }
    const std::shared_ptr<Graphics::Pseudo3dEngine>& GetEngine() const { return m_engine; }
    Graphics::Pseudo3dGameWorld& GetWorld() { return m_world; }

    /// Puts the judgement line where a play has it, at y 1350, and lets the field turn about its far end.
    void PlaceForPlay();
    /// The pixel of a space's origin; nothing when it is behind the camera. It lies a little nearer to the centre
    /// than the engine draws that point, since all four rows of the screen matrix count here.
    std::optional<QZ2D::PointF> ProjectToScreen(const Graphics::Pseudo3d::Pseudo3dSpace& space) const;
    /// The same for the point of the judgement line at that x of the lane space.
    std::optional<QZ2D::PointF> ProjectJudgePoint(float x) const { return ProjectLanePoint(x, 0); }
    /// The same for a point of the lane's surface: z 0 is the judgement line, 1 the lane's far end.
    std::optional<QZ2D::PointF> ProjectLanePoint(float x, float z) const;

private:
    std::optional<QZ2D::PointF> Project(const Graphics::Vector4& worldPoint) const;

    std::shared_ptr<CVemRenderBuffer> m_buffer;
    std::shared_ptr<Graphics::Pseudo3dEngine> m_engine;
    Graphics::Pseudo3dGameWorld m_world;
};

/// The pictures are painted at the first priority and projected at the second, which must lie in front of it. Empty
/// when the buffer cannot be made.
std::shared_ptr<GameSceneRenderer> MakeGameSceneRenderer(QZ2D::Priority bufferPriority = 70,
                                                         QZ2D::Priority enginePriority = 55);

/// Gives the texture of the next renderer's buffer its storage now, where it takes it from: see
/// `CPriorityRangeRenderTarget::PrepareTexture`.
void PrepareGameSceneBuffer();
/// From any thread, while the screens are drawn: the same with the storage given by the device's loader meanwhile,
/// for a play whose renderer is made in the frame that ends its load, which also clears the buffer for the first time.
void OfferGameSceneBuffer();

/// Builds the shader programs of a field's draws and of its glow, which the device keeps: the frame that makes the
/// first field would compile them otherwise. Main thread.
void PrepareGameSceneDraws();
/// That for a play's field, and while the screens are drawn its masks' and its quads' states drawn once, small, so
/// that a software driver builds its code for them here and not in the field's first drawn frame. Main thread.
void PreparePlayFieldDraws();
/// The same for a field that will glow, drawn: its blur's passes are drawn once, small, so that a software driver
/// builds its code for them here and not in the first glowing frame. Main thread.
void PrepareGameSceneGlowDraws();

/// View times projection, transposed. The engine uses it just so.
Graphics::Matrix MakeGameCameraMatrix();

}  // namespace Game
