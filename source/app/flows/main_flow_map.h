#pragma once

#include "framework/scene_value.h"

namespace app {

struct NextScene {
    framework::SceneId id = framework::SceneId::None;
    framework::SceneValue param = {};
};

/// The main flow's map: which of its children follows which. It also does the counting that belongs to that step.
NextScene GetNextMainScene(framework::SceneId finished, const framework::SceneValue& result);

}  // namespace app
