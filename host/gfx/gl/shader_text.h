#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/gfx/state.h"

// The GLSL around a shader's own text: its inputs and outputs, the change from our conventions to
// OpenGL's, and the stages that stand in where no shader is set.
namespace gfx::gl {

std::string VertexStageText(std::string_view source);
/// With `zeroConstants` the pixel constants are written into the text as zeros, so that the
/// compiler folds them away, instead of being read from uniforms.
std::string PixelStageText(std::string_view source, Compare alphaTest, bool zeroConstants = false);

/// The pixel constant registers that a shader's text names, a bit for each; all of them when it
/// indexes them by anything but a number.
std::uint32_t PixelConstantsRead(std::string_view source);

bool WritesSecondTarget(std::string_view pixelSource);

std::string_view FixedVertexSource(bool preTransformed);
std::string FixedPixelSource(const CombineState& combine);

}  // namespace gfx::gl
