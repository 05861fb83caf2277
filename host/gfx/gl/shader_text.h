#pragma once

#include <string>
#include <string_view>

#include "host/gfx/state.h"

// The GLSL around a shader's own text: its inputs and outputs, the change from our conventions to
// OpenGL's, and the stages that stand in where no shader is set.
namespace gfx::gl {

std::string VertexStageText(std::string_view source);
std::string PixelStageText(std::string_view source, Compare alphaTest);

bool WritesSecondTarget(std::string_view pixelSource);

std::string_view FixedVertexSource(bool preTransformed);
std::string FixedPixelSource(const CombineState& combine);

}  // namespace gfx::gl
