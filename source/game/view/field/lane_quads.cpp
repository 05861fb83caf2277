/*
 * Makes the quad layers that lane and note renderers fill, the mask that bounds them, and a shared
 * blink. New and copied layers alike reserve room up front, so that a dense stretch need not grow
 * them during play. The masking needs a scene that has an engine.
 */
#include "game/view/field/lane_quads.h"

#include <utility>

#include "game/view/pseudo3d/engine.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "platform/clock.h"

namespace Game::Field {

namespace {

/// More quads of one picture than a dense stretch of a chart shows at once.
constexpr std::size_t kQuadRoom = 256;

}  // namespace

QuadLayer MakeQuadLayer(GameSceneRenderer& scene, CVemRenderBuffer::Item picture) {
    QuadLayer layer(scene.GetWorld().GetLaneSpace(), scene.GetEngine(), std::move(picture));
    layer.Reserve(kQuadRoom);
    return layer;
}

QuadLayer CopyQuadLayer(const QuadLayer& layer) {
    QuadLayer copy(layer);
    copy.Reserve(kQuadRoom);
    return copy;
}

QuadLayer MakeQuadLayer(GameSceneRenderer& scene, int package, std::string_view picture, int priority) {
    return MakeQuadLayer(scene, scene.GetRenderBuffer().GetOrCreateSprite(package, picture, priority, 1));
}

std::shared_ptr<Graphics::Pseudo3d::Pseudo3dMask> MaskToLane(GameSceneRenderer& scene,
                                                             Graphics::Pseudo3d::PriorityRange range) {
    constexpr float kSide = 3, kTop = 0.01f, kNear = -0.05f, kFar = 1;
    const auto end = [](float z) -> Graphics::Corners {
        return {{{-kSide, kTop, z}, {kSide, kTop, z}, {-kSide, -kTop, z}, {kSide, -kTop, z}}};
    };
    const auto wall = [](float x) -> Graphics::Corners {
        return {{{x, -kTop, kNear}, {x, kTop, kNear}, {x, -kTop, kFar}, {x, kTop, kFar}}};
    };

    const auto mask = MakePseudo3dMask(scene.GetWorld().GetLaneSpace(), range);
    // Six quads close a flat box: top and bottom 0.01 above and below the lane, the two ends, and
    // side walls far out at 3 on either side.
    mask->SetQuads({FlatRect(-kSide, kSide, kFar, kNear, kTop), FlatRect(-kSide, kSide, kFar, kNear, -kTop), end(kFar),
                    end(kNear), wall(-kSide), wall(kSide)});
    scene.GetEngine()->AddMask(mask);
    return mask;
}

bool IsLitPhase(std::uint32_t periodMs) {
    // The period is the length of one phase, not of the full cycle, and must not be zero. With 100
    // ms, tick 250 gives 2 and is lit, tick 350 gives 3 and is not. Callers with the same period
    // blink together, as they read one clock.
    return platform::GetTickMs() / periodMs % 2 == 0;
}

}  // namespace Game::Field
