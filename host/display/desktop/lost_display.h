#pragma once

struct SDL_Window;

namespace display {

/// The status with which the process ends when its X display or its Wayland compositor goes away, as the X library's
/// own handler ends it.
inline constexpr int kLostDisplayStatus = 1;

/// Makes a lost connection to the X display end the process with `quick_exit`, with a line in the log, where the X
/// library would call `exit` from whichever thread met the loss: its static destructors then freed what the game's
/// other threads (the loaders, the sound, the window swapper, the saver) still used, and the process ended
/// corrupted. The records lose nothing by it: each is written whole and synced as it changes, and what still waits
/// for the disc is written by the handlers left for a quick exit. Call once SDL has loaded the library; without it,
/// it does nothing.
void WatchForLostDisplay();

/// SDL tells a lost connection to a Wayland compositor only as a request to quit, after which nothing can be drawn:
/// when the connection of `window` has failed, this ends the process as a lost X display does. Call it on that
/// request, with any of the game's windows; under X, or while the connection holds, it does nothing.
void EndIfCompositorLost(SDL_Window* window);

/// What the handler says of a loss; true only for the first, which is the one logged.
bool NoteLostDisplay();

}  // namespace display
