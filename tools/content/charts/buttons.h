#pragma once

#include "tools/content/charts/chart.h"
#include "tools/content/charts/demands.h"
#include "tools/content/charts/plan.h"

namespace content {

/// The plan's holds and chips, for the hands that the lasers leave free; by tick.
std::vector<Button> PlaceButtons(const Score& score, const ChartPlan& plan, const Demands& demands,
                                 const std::vector<Laser>& lasers);

}  // namespace content
