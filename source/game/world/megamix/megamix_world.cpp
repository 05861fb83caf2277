/*
 * Keeps one replaceable factory for the battle's world, so that callers need not know the concrete
 * class. InstallMegamixBattle has to run before MakeMegamixBattleWorld can return a world.
 */
#include "game/world/megamix/megamix_world.h"

#include "game/world/megamix/megamix_battle_world.h"

namespace Game {
namespace {

MegamixWorldFactory& Factory() {
    static MegamixWorldFactory factory;
    return factory;
}

}  // namespace

void SetMegamixWorldFactory(MegamixWorldFactory factory) {
    Factory() = std::move(factory);
}

std::shared_ptr<IGameWorld> MakeMegamixBattleWorld(const GameMusicData& stage) {
    return Factory() ? Factory()(stage) : nullptr;
}

void InstallMegamixBattle() {
    SetMegamixWorldFactory(
        [](const GameMusicData& stage) { return std::make_shared<MegamixBattleWorld>(MakeMegamixBattleParam(stage)); });
}

}  // namespace Game
