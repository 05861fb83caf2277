#include "game/world/megamix/megamix_world.h"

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

std::shared_ptr<IGameWorld> MakeMegamixBattleWorld() {
    return Factory() ? Factory()() : nullptr;
}

}  // namespace Game
