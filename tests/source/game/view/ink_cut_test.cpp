/*
 * Checks how a textured quad is cut down to the areas near the ink that its atlas holds, and when
 * it is left whole. The quad's world positions equal its texels, so a part's vertices show by
 * themselves whether the picture stayed in place. Helpers build the quad and the ink record and
 * turn the resulting triangles back into rectangles of texels.
 */
#include "game/view/pseudo3d/ink_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Graphics::InkCutter;

constexpr QZ2D::Size kAtlas{100, 100};
constexpr float kMargin = 4;
constexpr gfx::Color kWhite = 0xFFFFFFFF;

/// A flat quad in the xz plane over the texels 10 to 50 across and 20 to 60 down, one world unit to a texel.
InkCutter::Corners FlatQuad() {
    const auto corner = [](float texelX, float texelY) {
        // The z is negated, so rows further down the atlas lie at smaller z; PartsOf negates it
        // again.
        return gfx::TexturedVertex{texelX, 0, -texelY, kWhite, texelX / kAtlas.width, texelY / kAtlas.height};
    };
    return {corner(10, 20), corner(50, 20), corner(10, 60), corner(50, 60)};
}

QZ2D::InkRecord Ink(std::vector<gfx::Rect> boxes) {
    QZ2D::InkRecord ink;
    // Restart makes the record count as known before its boxes are set: a record without it is
    // drawn whole, as the last case of the second test shows.
    ink.Restart();
    ink.boxes = std::move(boxes);
    return ink;
}

struct Part {
    float left, top, right, bottom;  ///< in texels
};

/// The parts that came out, each checked to lie where its texels are.
std::vector<Part> PartsOf(const std::vector<gfx::TexturedVertex>& vertices) {
    std::vector<Part> parts;
    // A part is two triangles, so six vertices make one rectangle.
    for (std::size_t first = 0; first + 6 <= vertices.size(); first += 6) {
        Part part{1e9f, 1e9f, -1e9f, -1e9f};
        for (std::size_t i = first; i < first + 6; ++i) {
            const gfx::TexturedVertex& v = vertices[i];
            const float texelX = v.u * kAtlas.width, texelY = v.v * kAtlas.height;
            EXPECT_NEAR(v.x, texelX, 1e-3f) << "the picture slid on the quad";
            EXPECT_NEAR(-v.z, texelY, 1e-3f) << "the picture slid on the quad";
            part = {std::min(part.left, texelX), std::min(part.top, texelY), std::max(part.right, texelX),
                    std::max(part.bottom, texelY)};
        }
        parts.push_back(part);
    }
    return parts;
}

TEST(InkCutter, DrawsOnlyThePartsOfAQuadNearWhatTheAtlasHolds) {
    InkCutter cutter;
    std::vector<gfx::TexturedVertex> out;

    // Grown by the margin of 4, the first box begins at 56, right of the quad's edge at 50, and
    // the second at 66, below its foot at 60.
    cutter.Cut(FlatQuad(), Ink({{60, 20, 90, 60}, {10, 70, 50, 90}}), kAtlas, kMargin, out);
    EXPECT_TRUE(out.empty()) << "ink beyond the margin is not read";

    // The box grows by 4 on each side: 20 to 25 becomes 16 to 29, and 30 to 35 becomes 26 to 39.
    cutter.Cut(FlatQuad(), Ink({{20, 30, 25, 35}}), kAtlas, kMargin, out);
    std::vector<Part> parts = PartsOf(out);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(parts[0].left, 16, 1e-3f);
    EXPECT_NEAR(parts[0].top, 26, 1e-3f);
    EXPECT_NEAR(parts[0].right, 29, 1e-3f);
    EXPECT_NEAR(parts[0].bottom, 39, 1e-3f);

    out.clear();
    // Grown, the first box spans 1 to 18 across and is clipped to 10 to 18; the second reaches
    // down to 94 and is clipped to 60.
    cutter.Cut(FlatQuad(), Ink({{5, 15, 14, 24}, {45, 55, 90, 90}}), kAtlas, kMargin, out);
    parts = PartsOf(out);
    ASSERT_EQ(parts.size(), 2u) << "two inks far apart";
    EXPECT_FLOAT_EQ(parts[0].left, 10) << "a part ends where the quad does";
    EXPECT_FLOAT_EQ(parts[1].bottom, 60);

    out.clear();
    // The boxes do not touch, but grown they span 16 to 29 and 23 to 34. Two parts would draw the
    // texels from 23 to 29 twice.
    cutter.Cut(FlatQuad(), Ink({{20, 30, 25, 35}, {27, 30, 30, 35}}), kAtlas, kMargin, out);
    EXPECT_EQ(PartsOf(out).size(), 1u) << "parts that would overlap are one";
}

TEST(InkCutter, DrawsWholeWhatItCannotCutExactly) {
    const InkCutter::Corners flat = FlatQuad();
    InkCutter::Corners trapezoid = flat;
    // The top edge is now 45 units wide and the bottom 40, so position no longer follows the
    // texels linearly over the quad.
    trapezoid[1].x += 5;
    InkCutter::Corners shaded = flat;
    shaded[3].color = 0x80FFFFFF;
    QZ2D::InkRecord unknown;

    const struct {
        const char* what;
        const InkCutter::Corners& quad;
        QZ2D::InkRecord ink;
    } cases[] = {{"ink all over", flat, Ink({{0, 0, 100, 100}})},
                 {"a trapezoid", trapezoid, Ink({{20, 30, 25, 35}})},
                 {"corners of other colours", shaded, Ink({{20, 30, 25, 35}})},
                 {"an atlas drawn where nobody knows", flat, unknown}};
    for (const auto& c : cases) {
        InkCutter cutter;
        std::vector<gfx::TexturedVertex> out;
        cutter.Cut(c.quad, c.ink, kAtlas, kMargin, out);
        // The order of the corners is checked as well: 0, 1, 2 and then 1, 2, 3.
        const std::vector<gfx::TexturedVertex> whole = {c.quad[0], c.quad[1], c.quad[2],
                                                        c.quad[1], c.quad[2], c.quad[3]};
        ASSERT_EQ(out.size(), whole.size()) << c.what;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(out[i].x, whole[i].x) << c.what;
            EXPECT_EQ(out[i].z, whole[i].z) << c.what;
            EXPECT_EQ(out[i].v, whole[i].v) << c.what;
        }
    }
}

}  // namespace
