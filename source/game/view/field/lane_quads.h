#pragma once

#include <memory>
#include <string_view>

#include "game/view/pseudo3d/buffered_layer.h"
#include "game/view/pseudo3d/mask.h"

// What the renderers of the lane and of the notes share.
namespace Game {
class GameSceneRenderer;
}

namespace Game::Field {

using QuadLayer = Graphics::Pseudo3d::Pseudo3dVemBufferedLayerIndexed;
using Graphics::Pseudo3d::FlatRect;

/// Quads of that picture in the lane space.
QuadLayer MakeQuadLayer(GameSceneRenderer& scene, CVemRenderBuffer::Item picture);
/// The same of a picture at its own size, which the buffer holds once however many use it.
QuadLayer MakeQuadLayer(GameSceneRenderer& scene, int package, std::string_view picture, int priority);

/// Another layer of the same picture, with the room for quads of its own.
QuadLayer CopyQuadLayer(const QuadLayer& layer);

/// Keeps those priorities between the lane's far end and the foot of the screen, for as long as it is held.
std::shared_ptr<Graphics::Pseudo3d::Pseudo3dMask> MaskToLane(GameSceneRenderer& scene,
                                                             Graphics::Pseudo3d::PriorityRange range);

/// Calls `add(left, right, texRect)` for a strip across the lane, or for each half of it while the lane is split.
template <class Add>
void ForEachLaneHalf(float halfWidth, float split, Add add) {
    if (split == 0) {
        add(-halfWidth, halfWidth, Graphics::TextureRect{});
        return;
    }
    add(-halfWidth - split, -split, Graphics::TextureRect{.right = 0.5f});
    add(split, halfWidth + split, Graphics::TextureRect{.left = 0.5f});
}

/// Whether what alternates with that period is on its brighter picture now.
bool IsLitPhase(std::uint32_t periodMs);

/// The render preset for dense charts: longer chips and less glow around the bar lines.
inline constexpr std::uint32_t kPlainRenderPreset = 1;

}  // namespace Game::Field
