#pragma once

#include "host/gfx/types.h"

namespace gfx {

/// Exchanges the contents of two dynamic textures without copying them. False unless they are of one size and format.
bool SwapTexels(Texture& first, Texture& second);

}  // namespace gfx
