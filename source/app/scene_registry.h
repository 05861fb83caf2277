#pragma once

#include <span>

#include "framework/process_dispatcher.h"

/// Every process of the game. docs/scenes.md tells how to add one.
std::span<const ProcessRow> GetSceneRegistry();
