#pragma once

#include <array>
#include <vector>

#include "host/gfx/vertex.h"
#include "qz2d/render/ink_record.h"
#include "qz2d/types.h"

namespace Graphics {

/// Cuts a quad of an atlas down to the parts that can show what was drawn into it: the clear rest of the picture
/// would only be shaded to be thrown away. A part reaches `margin` texels past the ink, which covers what the filter
/// reads there. Only a flat parallelogram of one colour is cut, where the texture lies evenly over the whole quad, so
/// that a part shows the very texels the whole did; another is drawn whole or, without ink near it, not at all.
class InkCutter {
public:
    using Corners = std::array<gfx::TexturedVertex, 4>;  ///< Top left, top right, bottom left, bottom right.

    /// Appends the triangles of the parts that show ink.
    void Cut(const Corners& quad, const QZ2D::InkRecord& ink, QZ2D::Size texture, float margin,
             std::vector<gfx::TexturedVertex>& out);

private:
    struct Box {
        float left, top, right, bottom;
    };

    void MergeTouching();

    std::vector<Box> m_boxes;
};

}  // namespace Graphics
