#pragma once

namespace app {

/// Lets the end of a credit pay the arena points of the way it was played, from the arena's points table.
void InstallArenaModeRewards();

}  // namespace app
