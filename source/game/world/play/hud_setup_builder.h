#pragma once

#include "game/view/hud/hud_setup.h"

namespace Game {

struct GameWorldDesc;

/// What the main HUD shows of a play. A single battle is a league match of one against one: the player's seat is
/// the first team and every other seat the second.
HudSetup MakeHudSetup(const GameWorldDesc& desc);

/// The league layout for a league match, else the normal one.
GameHudMode ChooseHudMode(const HudSetup& setup);

}  // namespace Game
