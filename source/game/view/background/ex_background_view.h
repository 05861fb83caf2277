#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/view/background/background_set.h"
#include "game/view/background/crew_pool.h"
#include "game/view/field/field_views.h"

namespace Game {

/// The draw priorities that the descriptions of further layers and crews name by their slot.
using BackgroundPrioritySlots = std::array<std::uint32_t, 11>;
inline constexpr BackgroundPrioritySlots kPlayBackgroundSlots = {36, 53, 57, 58, 59, 60, 61, 62, 63, 65, 66};

/// Draws a background's further layers and its crews, and moves them as the chart says; the main layer is the
/// background view's. It takes the crew displays that the loading has started, and makes the others. Until one of
/// its layers exists it does nothing at all.
std::shared_ptr<IChartListener> MakeGameExBgView(ScenePtr scene, CrewComponents crews,
                                                 std::shared_ptr<const IDrawTimer> clock, FieldAngles angles,
                                                 BackgroundSet set,
                                                 const BackgroundPrioritySlots& slots = kPlayBackgroundSlots);

}  // namespace Game
