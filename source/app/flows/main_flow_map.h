#pragma once

#include "framework/scene_value.h"

struct NextScene {
    SceneId id = SceneId::None;
    SceneValue param = {};
};

/// The main flow's map: which of its children follows which. It also does the counting that belongs to that step.
NextScene GetNextMainScene(SceneId finished, const SceneValue& result);
