#pragma once

#include <cstdint>

namespace Game {

enum class KnobDirection : std::uint32_t { Still = 0, Left = 1, Right = 2 };

/// The direction of a movement; one of `deadZone` or less is none.
constexpr KnobDirection DirectionOf(float movement, float deadZone = 0.0f) {
    if (movement > deadZone)
        return KnobDirection::Right;
    return movement < -deadZone ? KnobDirection::Left : KnobDirection::Still;
}

}  // namespace Game
