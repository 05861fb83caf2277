#pragma once

#include <map>
#include <memory>
#include <vector>

class CLive2DAsyncCrewComponent;

namespace Game {

/// The crew displays that a play's loading has started for its background, by crew id.
using CrewComponents = std::map<int, std::vector<std::shared_ptr<CLive2DAsyncCrewComponent>>>;

}  // namespace Game
