#pragma once

#include <optional>
#include <string_view>

#include "host/gfx/gl/vertex_stream.h"
#include "host/gfx/state.h"
#include "host/gfx/types.h"

namespace gfx::gl {

/// Where a draw lands in its target's pixels, as far as its vertices tell it without the driver.
struct Placement {
    /// Every pixel that it may write lies in it; empty when it writes none.
    Rect reach;
    /// Pixels that it surely writes, whatever was there before, and with nothing of what was: an opaque rectangle
    /// along the axes. Empty where none is known.
    Rect cover;
};

/// The vertex constant that begins the four rows by which a vertex shader takes positions to clip space, where its
/// only position is `oPosition = DotRows(aPosition, N);`. None for any other shader.
std::optional<int> PositionRowsOf(std::string_view vertexShaderSource);

/// The placement of a draw in the state, within the target's bounds; none where its vertices do not tell it: a
/// vertex shader that places them otherwise, a corner behind the eye or points, whose size the shader may set.
std::optional<Placement> PlaceDraw(const Geometry& geometry, const RenderState& state, const Rect& targetBounds);

}  // namespace gfx::gl
