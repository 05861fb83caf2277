#pragma once

#include "chart/data/nyl_data.h"

namespace NYLTYPES {

/// Gives every note and laser point of a timed chart the positions at which it is judged.
/// False when the chart asks for absurdly many.
bool BuildJudgeTicks(NylData& chart);

}  // namespace NYLTYPES
