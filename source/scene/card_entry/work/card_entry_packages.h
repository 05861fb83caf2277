#pragma once

#include <vector>

namespace scene {

/// Those of card entry's packages that go once the player has chosen everything: all but the six that the play still
/// shows.
std::vector<int> GetCardEntryPackagesToRelease();

}  // namespace scene
