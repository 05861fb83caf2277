#pragma once

#include <memory>

#include "game/view/background/background_set.h"
#include "game/view/field/field_views.h"

namespace Game {

/// Runs the post-effect sets of a background, which the chart's post-effect commands animate; the commands count the
/// sets in their order. A reset of the chart builds them anew, at their defaults.
std::shared_ptr<IChartListener> MakeGamePostEffectView(std::shared_ptr<const IDrawTimer> clock,
                                                       const BackgroundSet& set);

}  // namespace Game
