#pragma once

#include <span>

#include "framework/scene_id.h"

// Which packages belong to a scene, and which scenes may follow it: a scene's are asked for while the one before runs.

std::span<const SceneId> GetFollowerIds(SceneId id);

void PreloadFollowerGraphics(SceneId id);
/// Queues the scene's packages, charged to it, and does not wait for them.
void LoadProcessGraphics(SceneId id);
