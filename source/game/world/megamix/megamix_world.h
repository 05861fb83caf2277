#pragma once

#include <functional>
#include <memory>

namespace Game {

class IGameWorld;

/// Builds the world of a megamix battle from the battle progress. The battle's own code installs it.
using MegamixWorldFactory = std::function<std::shared_ptr<IGameWorld>()>;

void SetMegamixWorldFactory(MegamixWorldFactory factory);
/// Null while no factory is installed.
std::shared_ptr<IGameWorld> MakeMegamixBattleWorld();

}  // namespace Game
