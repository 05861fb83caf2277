#pragma once

namespace launcher {

/// The software rasteriser's own variable for the number of its threads.
inline constexpr const char* kRasteriserThreadsVariable = "LP_NUM_THREADS";

/// The rasteriser's threads for that many processors: one fewer, so that the game's main thread, which feeds them,
/// always finds one; at real-time priority a rasterising thread keeps its processor until it runs out of work. With
/// one processor the rasteriser draws in the caller.
int RasteriserThreadsFor(int processors);

/// Gives the software rasteriser its threads for the processors that the game may run on, unless the environment
/// names them already. To be called before the display is opened, while the game has no other thread.
void ChooseRasteriserThreads();

}  // namespace launcher
