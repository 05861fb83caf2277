/*
 * Holds two replaceable callbacks, one that builds the walk and one that lists its packages, so
 * the scene can ask for either whether or not a mode has set them.
 */
#include "scene/result/total/adventure_walk.h"

#include <utility>

namespace {

// A function-local static is built on first use, so a setter called during another file's static
// initialization still finds a live object.
scene::TotalResultAdventureFactory& GetFactory() {
    static scene::TotalResultAdventureFactory factory;
    return factory;
}

scene::AdventurePackageList& GetPackageList() {
    static scene::AdventurePackageList list;
    return list;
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

void SetAdventureMapPackageList(AdventurePackageList list) {
    GetPackageList() = std::move(list);
}

std::vector<int> GetAdventureMapPackageList() {
    const AdventurePackageList& list = GetPackageList();
    return list ? list() : std::vector<int>{};
}

}  // namespace scene
