#pragma once

#include <span>

#include "framework/scene_id.h"

namespace app {

// Which packages belong to a scene, and which scenes may follow it: a scene's are asked for while the one before runs.

std::span<const framework::SceneId> GetFollowerIds(framework::SceneId id);

}  // namespace app

/// While the screens are drawn, gives the pictures that the layers may show and the pages of the scene's own packages
/// read so far their storage in the device, so that the frames after a scene's first do not make it as they first
/// draw them.
void PrepareAttachedGraphics(framework::SceneId id);
void PreloadFollowerGraphics(framework::SceneId id);
/// Queues the scene's packages, charged to it, and does not wait for them.
void LoadProcessGraphics(framework::SceneId id);
