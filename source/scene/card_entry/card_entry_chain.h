#pragma once

#include <cstdint>

#include "framework/scene_id.h"

class CCardEntryWork;

namespace scene {

/// What decides the next scene of card entry besides the work's flags.
struct CardEntryConditions {
    bool continuePlay = false;
    /// The card pays with e-money, the service takes it, and the cabinet is not in tournament mode.
    bool checkinPossible = false;
};

/// The scene that follows `returned` with `result`, or SceneId::None when card entry is over.
framework::SceneId GetNextCardEntryChild(framework::SceneId returned, std::int64_t result, const CCardEntryWork& work,
                                         const CardEntryConditions& conditions);

}  // namespace scene
