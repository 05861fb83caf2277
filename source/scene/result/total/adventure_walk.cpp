#include "scene/result/total/adventure_walk.h"

#include <utility>

namespace {

scene::TotalResultAdventureFactory& GetFactory() {
    static scene::TotalResultAdventureFactory factory;
    return factory;
}

}  // namespace

namespace scene {

void SetTotalResultAdventureFactory(TotalResultAdventureFactory factory) {
    GetFactory() = std::move(factory);
}

std::unique_ptr<ITotalResultAdventure> MakeTotalResultAdventure(PawletAdventureResultPopUp& popUp) {
    const TotalResultAdventureFactory& factory = GetFactory();
    return factory ? factory(popUp) : nullptr;
}

}  // namespace scene
