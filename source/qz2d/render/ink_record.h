#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "host/gfx/state.h"
#include "host/gfx/types.h"
#include "host/gfx/vertex.h"

namespace QZ2D {

/// Where the draws into a target have gone since it was cleared: boxes in pixels, or anywhere once a draw could not
/// be placed. Outside the boxes the target holds its clear colour.
struct InkRecord {
    /// Boxes for more draws than a frame makes; a target drawn in more places than that counts as drawn anywhere,
    /// so that the record takes its room when it is first cleared and never grows in a frame.
    static constexpr std::size_t kMostBoxes = 4096;

    std::vector<gfx::Rect> boxes;
    bool anywhere = true;  ///< Until it is first cleared, nobody knows.

    void Restart() {
        boxes.clear();
        boxes.reserve(kMostBoxes);
        anywhere = false;
    }

    /// Notes a draw whose vertices the rows take to clip space and the state's viewport to pixels: a box for each
    /// quad or triangle of a list, one box for another primitive, each cut to the scissor rectangle.
    void AddDraw(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices,
                 const std::array<float, 16>& rows, const gfx::RenderState& state);

private:
    /// False for a corner behind the eye, and when the record has no room left.
    bool AddBox(std::span<const gfx::TexturedVertex> corners, const std::array<float, 16>& rows,
                const gfx::Viewport& viewport, const gfx::Rect& area);
};

}  // namespace QZ2D
