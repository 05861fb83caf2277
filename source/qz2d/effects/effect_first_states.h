#pragma once

#include "host/gfx/device.h"

namespace Graphics {

/// Draws every single-pass effect once, with each of its shaders, small, from a picture of a capture's kind and in
/// the state in which a chain of a play's background runs them: a software driver builds its code for each state as
/// it is first drawn with, which would otherwise fall in the frame where a chart first sets an effect going. Does
/// nothing while the screens are not drawn. The device's state and targets are kept, and the process's random numbers
/// too: nothing is drawn from them.
void DrawPostEffectsFirstStates(gfx::Device& device);

}  // namespace Graphics
