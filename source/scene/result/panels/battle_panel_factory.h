#pragma once

#include <functional>
#include <memory>

#include "scene/result/panels/result_panel.h"

namespace scene {

/// Makes the main panel of a battle's result (megamix, arena, single battle). Until one is set, a battle's track
/// shows the standard panel alone.
using BattlePanelFactory = std::function<std::unique_ptr<IResultAllComponent>(ResultMode mode)>;

/// Each battle installs the factory of its own modes; a later one for the same mode replaces the earlier.
void SetBattlePanelFactory(ResultMode mode, BattlePanelFactory factory);
/// Null when no factory is set or it makes none for the mode.
std::unique_ptr<IResultAllComponent> MakeBattlePanel(ResultMode mode);

/// The mode of the credit's running battle or game mode.
ResultMode ChooseResultMode();

}  // namespace scene
