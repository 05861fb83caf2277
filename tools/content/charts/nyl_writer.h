#pragma once

#include <string>

#include "tools/content/charts/chart.h"
#include "tools/content/charts/plan.h"

namespace content {

/// The chart as the text that docs/charts.md describes. It ends with the score's last bar.
std::string WriteNyl(const Chart& chart, const Score& score, const Vocabulary& vocabulary);

}  // namespace content
