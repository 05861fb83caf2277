#pragma once

#include <functional>
#include <vector>

#include "game/core/fwd.h"
#include "host/cabinet/cabinet.h"

namespace drive {

/// One movement of a hand, at a time of the chart, to be made at that moment of the host's clock.
struct HandMove {
    float time;
    std::function<void(cabinet::Time)> make;
};

/// Every press, release and spin that plays the chart without an error, in the order of their times.
std::vector<HandMove> PlanHandMoves(const Game::IFumenData& chart, const Game::LaneConverter& lanes);

}  // namespace drive
