#pragma once

namespace display {

/// The status with which the process ends when its X display goes away, as the X library's own handler ends it.
inline constexpr int kLostDisplayStatus = 1;

/// Makes a lost connection to the X display end the process with `quick_exit`, with a line in the log, where the X
/// library would call `exit` from whichever thread met the loss: its static destructors then freed what the game's
/// other threads (the loaders, the sound, the window swapper, the saver) still used, and the process ended
/// corrupted. The records lose nothing by it: each is written whole and synced as it changes, and what still waits
/// for the disc is written by the handlers left for a quick exit. Call once SDL has loaded the library; without it,
/// it does nothing.
void WatchForLostDisplay();

/// What the handler says of a loss; true only for the first, which is the one logged.
bool NoteLostDisplay();

}  // namespace display
