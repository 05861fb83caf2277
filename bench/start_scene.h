#pragma once

// The main flow sent to a scene, as the driver's "start scene" step sends it.

#include <functional>

#include "app/scene_start.h"
#include "tests/support/game_run.h"

namespace bench {

/// Ends what runs and has the main flow call the scene; `prepare` sets up the game's data once the scenes before
/// have gone. Returns once the main flow has taken the start.
inline void StartScene(CApp& app, framework::SceneId id, std::function<framework::SceneValue()> prepare = {}) {
    app::RequestSceneStart(id, std::move(prepare));
    test::RunUntil(app, [] {
        if (app::IsSceneStartPending())
            app::UnwindForSceneStart();
        return !app::IsSceneStartPending();
    });
}

}  // namespace bench
