#pragma once

#include "tools/content/charts/chart.h"
#include "tools/content/charts/demands.h"
#include "tools/content/charts/plan.h"

namespace content {

/// Draws the plan's laser figures, for one hand after the other.
std::vector<Laser> DrawLasers(const Score& score, const ChartPlan& plan, const Demands& demands);

}  // namespace content
