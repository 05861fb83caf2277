#pragma once

#include <span>

#include "framework/process_dispatcher.h"

namespace app {

/// Every process of the game. docs/scenes.md tells how to add one.
std::span<const framework::ProcessRow> GetSceneRegistry();

}  // namespace app
