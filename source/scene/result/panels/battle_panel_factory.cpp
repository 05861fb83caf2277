/*
 * Maps each result mode to the function that builds its battle panel, and works out which mode the
 * credit is in. The map is one shared table that installers write and MakeBattlePanel reads.
 */
#include "scene/result/panels/battle_panel_factory.h"

#include <map>
#include <utility>

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"

namespace {

// The map is built on the first call, so an installer that runs during static initialization finds
// it ready.
std::map<ResultMode, scene::BattlePanelFactory>& GetFactories() {
    static std::map<ResultMode, scene::BattlePanelFactory> factories;
    return factories;
}

}  // namespace

namespace scene {

void SetBattlePanelFactory(ResultMode mode, BattlePanelFactory factory) {
    GetFactories()[mode] = std::move(factory);
}

std::unique_ptr<IResultAllComponent> MakeBattlePanel(ResultMode mode) {
    // An empty function counts as no factory, since calling it would throw.
    const auto found = GetFactories().find(mode);
    return found != GetFactories().end() && found->second ? found->second(mode) : nullptr;
}

ResultMode ChooseResultMode() {
    using enum ArenaMatchingMode;
    switch (GetBattleProgressData()->GetKind()) {
        case SingleFree:
        case SingleRank:
        case SingleUltimate: return ResultMode::SingleBattle;
        case MegamixLocal:
        case MegamixEnjoy:
        case MegamixRank: return ResultMode::Megamix;
        default: break;
    }
    // A kind not listed above leaves the choice to the game mode.
    const gamedata::GameMode mode = CurrentGameMode();
    return mode == gamedata::GameMode::ArenaBattle || mode == gamedata::GameMode::SingleBattle ? ResultMode::Arena
                                                                                               : ResultMode::Standard;
}

}  // namespace scene
