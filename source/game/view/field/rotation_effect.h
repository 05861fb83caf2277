#pragma once

#include <cstdint>
#include <optional>

#include "game/core/context_records.h"

namespace Game::Field {

/// In seconds. A `length` of 0 is the type's own; a tempo of 0 or less gives 0, an effect that does not show.
float RotationEffectDuration(std::int32_t type, float tempo, std::int32_t length);

/// A spin, turn or swing of the whole field that a slam sets off.
struct RotationEffect {
    std::int32_t type = 0;
    float start = 0;
    float duration = 1;
    float direction = 1;  ///< 1 is clockwise, -1 the other way

    /// Nothing outside its time.
    std::optional<RotationEffectDetail> At(float time) const;
};

}  // namespace Game::Field
