#pragma once

#include <string_view>

#include "game/core/events/tutorial_event.h"

namespace Game::Hud {

/// The balloon with which the navigator answers a judgement; empty for none.
std::string_view SelectTutorialMessage(JudgePointKind kind, JudgeType type);

/// How much a judgement adds to the chance that the navigator says something, 0 for none.
int GetTutorialReactionWeight(JudgePointKind kind, JudgeType type);

}  // namespace Game::Hud
