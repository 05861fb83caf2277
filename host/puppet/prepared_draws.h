#pragma once

#include "host/gfx/types.h"

namespace puppet {

class ShaderCache;

/// Draws a small model once in every state that a model's masks and meshes use, into small targets of the formats
/// that the screens draw into, and waits for it: a software driver builds its code for those states then, at the
/// start, and not in the frame that first shows a model. The device's state and targets are left as they were.
void PrepareModelDraws(gfx::Device& device, ShaderCache& shaders);

}  // namespace puppet
