#pragma once

#include <array>
#include <cstddef>

#include "game/core/events/play_events.h"

namespace Game::Field {

inline constexpr std::size_t kKnobColorCount = 4;

/// Left and right, as rows of a table in the order of GAMETYPES::EFFECTCOLORTYPE.
using KnobColorRows = std::array<std::size_t, 2>;
inline constexpr KnobColorRows kDefaultKnobColors = {0, 1};

/// An unknown colour is blue.
constexpr KnobColorRows ToRows(const Event::KnobColors& colors) {
    const auto row = [](GAMETYPES::EFFECTCOLORTYPE color) {
        const auto number = static_cast<std::size_t>(color);
        return number < kKnobColorCount ? number : 0;
    };
    return {row(colors.left), row(colors.right)};
}

}  // namespace Game::Field
