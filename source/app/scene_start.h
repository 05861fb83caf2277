#pragma once

#include <functional>
#include <optional>

#include "framework/scene_value.h"

namespace app {

// The test driver's way into the middle of the game: the main flow's next child is the scene that it names.

struct SceneStart {
    framework::SceneId id;
    framework::SceneValue param;
};

/// `prepare` runs once the scenes before have gone. It may set up the game's data, and gives the scene's parameter.
void RequestSceneStart(framework::SceneId id, std::function<framework::SceneValue()> prepare = {});
bool IsSceneStartPending();
/// The scene that a pending start names; none without one.
framework::SceneId GetPendingSceneStart();
/// Between frames, while a start is pending: after the boot, makes the running scene return to the main flow.
void UnwindForSceneStart();

/// A developer's way to any scene: "debug_env/START_SCENE" names its id, which the main flow calls once the boot is
/// finished. An id that the registry lacks is logged and ignored.
void RequestConfiguredSceneStart();

/// The main flow calls this when it reaches the scenes that a start may cut short.
void MarkBootFinished();
bool IsBootFinished();
/// The main flow asks this before its own map. It gives nothing until the boot is finished.
std::optional<SceneStart> TakeSceneStart();

}  // namespace app
