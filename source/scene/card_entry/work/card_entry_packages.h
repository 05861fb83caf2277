#pragma once

#include <span>
#include <vector>

namespace scene {

/// The 44 packages that card entry loads, in their order.
std::span<const int> GetCardEntryPackages();
/// Those that go once the player has chosen everything: all but the six that the play still shows.
std::vector<int> GetCardEntryPackagesToRelease();

}  // namespace scene
