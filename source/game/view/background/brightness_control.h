#pragma once

#include <cstdint>
#include <memory>

#include "game/view/field/field_views.h"

// The background-brightness option: a black overlay over the background whose opacity follows the option.
namespace Game {

inline constexpr int kFullBrightness = 25500;

/// 100 times the brightness of the option's value: 0 is full, 1 three quarters, 2 half; any other value full.
int GetBrightnessLevel(std::uint32_t option);

/// One frame's step from `level` towards `target`: a share of the distance, at least 10, never past the target.
int StepBrightness(int level, int target, std::int64_t frameNanoseconds);

/// Its overlay lies at priority 56, above the background and below the field.
std::shared_ptr<IChartListener> MakeBrightnessControl();

}  // namespace Game
