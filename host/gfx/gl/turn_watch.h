#pragma once

#include <string_view>

namespace gfx::gl {

/// From now on each entry point of the graphics driver that the host calls logs a warning, once, naming itself, when
/// it is called outside a `DriverTurn`. It stands between the host and the driver's own entry point: a call costs one
/// call more and a look at the thread's turns. The device starts it in the sanitized builds; once is enough.
void WatchDriverTurns();

/// The entry point is one that the watch stands in front of, as `glClear`.
bool IsWatched(std::string_view name);

}  // namespace gfx::gl
