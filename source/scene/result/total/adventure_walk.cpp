#include "scene/result/total/adventure_walk.h"

#include <utility>

namespace {

TotalResultAdventureFactory& GetFactory() {
    static TotalResultAdventureFactory factory;
    return factory;
}

}  // namespace

void SetTotalResultAdventureFactory(TotalResultAdventureFactory factory) {
    GetFactory() = std::move(factory);
}

std::unique_ptr<ITotalResultAdventure> MakeTotalResultAdventure() {
    const TotalResultAdventureFactory& factory = GetFactory();
    return factory ? factory() : nullptr;
}
