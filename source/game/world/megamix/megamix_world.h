#pragma once

#include <functional>
#include <memory>

struct GameMusicData;

namespace Game {

class IGameWorld;

/// Builds the world of a megamix battle from the stage that music select made. The battle's own code installs it.
using MegamixWorldFactory = std::function<std::shared_ptr<IGameWorld>(const GameMusicData& stage)>;

void SetMegamixWorldFactory(MegamixWorldFactory factory);
/// Null while no factory is installed.
std::shared_ptr<IGameWorld> MakeMegamixBattleWorld(const GameMusicData& stage);
/// Installs the battle's world.
void InstallMegamixBattle();

}  // namespace Game
