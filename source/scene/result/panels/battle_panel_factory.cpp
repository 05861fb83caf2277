#include "scene/result/panels/battle_panel_factory.h"

#include <utility>

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"

namespace {

BattlePanelFactory& GetFactory() {
    static BattlePanelFactory factory;
    return factory;
}

}  // namespace

void SetBattlePanelFactory(BattlePanelFactory factory) {
    GetFactory() = std::move(factory);
}

std::unique_ptr<IResultAllComponent> MakeBattlePanel(ResultMode mode) {
    const BattlePanelFactory& factory = GetFactory();
    return factory ? factory(mode) : nullptr;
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
    const GameMode mode = CurrentGameMode();
    return mode == GameMode::ArenaBattle || mode == GameMode::SingleBattle ? ResultMode::Arena : ResultMode::Standard;
}
