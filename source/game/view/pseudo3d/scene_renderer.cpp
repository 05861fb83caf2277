/*
 * Pairs a mipmapped square buffer with the engine that projects its pictures, and works out where
 * points of the field land on the screen. A point goes from its space through the world matrix,
 * then the engine's screen matrix, then the divide by w, and the engine's screen offset is added
 * last. The free functions let a field be prepared ahead of its first frame, using short-lived
 * engines that have no buffer of their own.
 */
#include "game/view/pseudo3d/scene_renderer.h"

#include <cmath>
#include <utility>

#include "game/view/pseudo3d/engine.h"
#include "host/gfx/capture.h"
#include "host/gfx/texture.h"
#include "qz2d/capture/priority_range_target.h"
#include "qz2d/render/render_context.h"

namespace Game {

using namespace Graphics;

namespace {

constexpr int kBufferSide = 2048;
constexpr QZ2D::Point kPlayOffset{0, 390};
constexpr QZ2D::Point kPlayRotationCenter{540, 660};

/// Behind the back: an engine there is drawn at no level.
constexpr QZ2D::Priority kUndrawnPriority = QZ2D::kBackPriority + 1;

constexpr float kEyeDistance = 3;
constexpr float kFieldOfView = 1.0245084f;
constexpr float kNearPlane = 1;
constexpr float kFarPlane = 5000;

}  // namespace

// The buffer member is declared before the engine, so it is filled first. The engine has to be
// given the member, since the parameter is empty after the move.
GameSceneRenderer::GameSceneRenderer(std::shared_ptr<CVemRenderBuffer> buffer, QZ2D::Priority enginePriority)
    : m_buffer(std::move(buffer)), m_engine(std::make_shared<Pseudo3dEngine>(m_buffer, enginePriority)) {
    m_engine->SetCameraMatrix(MakeGameCameraMatrix());
}

void GameSceneRenderer::PlaceForPlay() {
    m_engine->SetScreenOffset(kPlayOffset);
    m_engine->SetScreenRotation(kPlayRotationCenter, 0);
}

std::optional<QZ2D::PointF> GameSceneRenderer::ProjectToScreen(const Pseudo3d::Pseudo3dSpace& space) const {
    return Project(Transform(Vector4{}, space.GetWorldMatrix()));
}

std::optional<QZ2D::PointF> GameSceneRenderer::ProjectLanePoint(float x, float z) const {
    return Project(Transform(Vector4{.x = x, .z = z}, m_world.GetLaneSpace()->GetWorldMatrix()));
}

std::optional<QZ2D::PointF> GameSceneRenderer::Project(const Vector4& worldPoint) const {
    const Vector4 point = Transform(worldPoint, m_engine->GetToScreenMatrix());
    // Zero and negative w are refused before the divide. Written as a negated test, it refuses a w
    // that is not a number too.
    if (!(point.w > 0))
        return std::nullopt;
    const QZ2D::Point offset = m_engine->GetScreenOffset();
    // With x 1080, y 600 and w 2 the divide gives (540, 300). The offset set by PlaceForPlay then
    // moves that to (540, 690).
    return QZ2D::PointF{point.x / point.w + static_cast<float>(offset.x),
                        point.y / point.w + static_cast<float>(offset.y)};
}

std::shared_ptr<GameSceneRenderer> MakeGameSceneRenderer(QZ2D::Priority bufferPriority, QZ2D::Priority enginePriority) {
    // No picture of the field has a mask, and a stencil of this size is dear to clear.
    auto buffer = std::make_shared<CVemRenderBuffer>();
    const auto priority = static_cast<int>(bufferPriority);
    // The device is asked for first, so that nothing is created without one.
    if (!qz2d::GetRenderContext().HasDevice() ||
        !buffer->CreateMipmappedColor(kBufferSide, kBufferSide, priority, priority + 1, gfx::kTransparent))
        return nullptr;
    // Its storage is made by the device's loader, where the first frame that draws the field would make it.
    if (gfx::IsScreenDrawing())
        gfx::OfferForPreload(buffer->GetTexture());
    // The buffer is moved away here, so its texture has to be offered before this line.
    return std::make_shared<GameSceneRenderer>(std::move(buffer), enginePriority);
}

void PrepareGameSceneBuffer() {
    CPriorityRangeRenderTarget::PrepareTexture(kBufferSide, kBufferSide, CPriorityRangeRenderTarget::kDefaultMipLevels);
}

void OfferGameSceneBuffer() {
    if (gfx::IsScreenDrawing())
        CPriorityRangeRenderTarget::OfferTexture(kBufferSide, kBufferSide,
                                                 CPriorityRangeRenderTarget::kDefaultMipLevels);
}

void PrepareGameSceneDraws() {
    // The engine is a temporary that dies with this statement: constructing it is all that is
    // wanted.
    if (qz2d::GetRenderContext().HasDevice())
        Pseudo3dEngine(nullptr, kUndrawnPriority);
}

void PreparePlayFieldDraws() {
    if (!qz2d::GetRenderContext().HasDevice())
        return;
    Pseudo3dEngine engine(nullptr, kUndrawnPriority);
    if (gfx::IsScreenDrawing())
        engine.DrawFirstStatesOnce(QuadEffect::None);
}

void PrepareGameSceneGlowDraws() {
    if (qz2d::GetRenderContext().HasDevice())
        Pseudo3dEngine(nullptr, kUndrawnPriority).PrepareGlowDraws();
}

Matrix MakeGameCameraMatrix() {
    const float aspect = static_cast<float>(kFieldScreen.width) / static_cast<float>(kFieldScreen.height);
    const float y = 1 / std::tan(kFieldOfView / 2);
    const float z = kFarPlane / (kFarPlane - kNearPlane);
    // The 1 in the third row copies the view's z into w, which makes the later divide shrink what
    // is far. Depth runs from 0 at the near plane to 1 at the far one: at z 5000 it is (5000 - 1)
    // * 5000 / 4999 / 5000 = 1.
    const Matrix projection = {y / aspect, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 1, 0, 0, -z * kNearPlane, 0};
    return Transpose(MatrixMultiply4x4(Translation({0, 0, kEyeDistance}), projection));
}

}  // namespace Game
