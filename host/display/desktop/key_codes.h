#pragma once

#include <SDL.h>

namespace display {

/// The virtual-key code of a key; 0 when it has none.
int ToVirtualKey(const SDL_Keysym& key);

}  // namespace display
