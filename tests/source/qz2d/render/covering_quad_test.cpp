/*
 * Puts two questions to a quad of six vertices: whether its texels fall exactly on pixels, and
 * what comes of cutting it in two along a row of its picture. One helper lays out upright quads,
 * and single vertices are then bent for the slanted, turned and two-coloured shapes it cannot
 * make. Tables set quads that pass beside quads that fail, and name the case in the failure
 * message.
 */
#include "qz2d/render/covering_quad.h"

#include <gtest/gtest.h>

#include <array>
#include <span>

namespace {

using QZ2D::CutAtRow;
using QZ2D::kQuadVertices;
using QZ2D::LaysTexelsOnPixels;

/// A picture's quad as the player lays it: corners (left, top) to (right, bottom) with texture coordinates to match.
std::array<gfx::TexturedVertex, kQuadVertices> Quad(float left, float top, float right, float bottom, float uLeft,
                                                    float vTop, float uRight, float vBottom) {
    const gfx::TexturedVertex topLeft{left, top, 0, gfx::kWhite, uLeft, vTop};
    const gfx::TexturedVertex topRight{right, top, 0, gfx::kWhite, uRight, vTop};
    const gfx::TexturedVertex bottomLeft{left, bottom, 0, gfx::kWhite, uLeft, vBottom};
    const gfx::TexturedVertex bottomRight{right, bottom, 0, gfx::kWhite, uRight, vBottom};
    // The two triangles share a diagonal, so the bottom left corner stands at 2 and 3 and the top
    // right one at 1 and 4. Whoever moves one of these corners must write both places.
    return {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight};
}

TEST(CoveringQuad, TexelsLieOnPixelsOnlyUnscaledUnturnedAndOnTheirCentres) {
    // The first case lays 64 texels over the 64 pixels from -0.5 to 63.5. In the second, u from
    // 0.25 to 0.5 is 16 texels over 16 pixels, and v likewise 8 over 8.
    constexpr int kWidth = 64, kHeight = 32;
    const struct {
        const char* what;
        std::array<gfx::TexturedVertex, kQuadVertices> quad;
        bool lays;
    } cases[] = {
        {"the whole picture from the corner's outline", Quad(-0.5f, -0.5f, 63.5f, 31.5f, 0, 0, 1, 1), true},
        {"a part of its page, moved by whole pixels", Quad(9.5f, 4.5f, 25.5f, 12.5f, 0.25f, 0.25f, 0.5f, 0.5f), true},
        {"half a pixel off", Quad(0, -0.5f, 64, 31.5f, 0, 0, 1, 1), false},
        {"a fraction of a pixel off down", Quad(-0.5f, -0.25f, 63.5f, 31.75f, 0, 0, 1, 1), false},
        {"scaled", Quad(-0.5f, -0.5f, 127.5f, 63.5f, 0, 0, 1, 1), false},
        {"scaled by a hair", Quad(-0.5f, -0.5f, 63.5f, 31.5f, 0, 0, 1.001f, 1), false},
        {"mirrored", Quad(-0.5f, -0.5f, 63.5f, 31.5f, 1, 0, 0, 1), false},
        {"upside down", Quad(-0.5f, 31.5f, 63.5f, -0.5f, 0, 1, 1, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaysTexelsOnPixels(c.quad, kWidth, kHeight), c.lays) << c.what;

    auto turned = Quad(-0.5f, -0.5f, 63.5f, 31.5f, 0, 0, 1, 1);
    // The right side shrinks to y 0.5 while the left still runs from -0.5 to 31.5.
    turned[1].y = turned[4].y = turned[5].y = 0.5f;
    EXPECT_FALSE(LaysTexelsOnPixels(turned, kWidth, kHeight)) << "slanted";
}

TEST(CoveringQuad, AQuadIsCutAlongARowOfItsPictureBetweenItsTopAndItsFoot) {
    // Rows 8 to 24 of a picture 32 rows high, over 16 rows of pixels from 4.5 down.
    constexpr int kHeight = 32;
    const auto quad = Quad(9.5f, 4.5f, 25.5f, 20.5f, 0.25f, 0.25f, 0.5f, 0.75f);
    const auto cut = CutAtRow(quad, 12, kHeight);
    ASSERT_TRUE(cut);
    const auto above = std::span(*cut).first<kQuadVertices>(), below = std::span(*cut).last<kQuadVertices>();
    EXPECT_EQ(above[0].y, 4.5f);
    // These four are the seam. Row 12 lies 4 rows below row 8, so y is 4.5 + 4 = 8.5 and v is 12 /
    // 32 = 0.375.
    for (const auto* vertex : {&above[2], &above[5], &below[0], &below[1]}) {
        EXPECT_EQ(vertex->y, 8.5f);
        EXPECT_EQ(vertex->v, 0.375f);
    }
    EXPECT_EQ(above[5].x, 25.5f);
    EXPECT_EQ(below[0].x, 9.5f);
    EXPECT_EQ(below[5].y, 20.5f);
    EXPECT_EQ(below[5].v, 0.75f);

    auto twoColours = quad;
    twoColours[5].color = 0xFF000000;
    auto turned = quad;
    // Both copies of the bottom left corner move, so the left edge no longer has a single u.
    turned[2].u = turned[3].u = 0.3f;
    const struct {
        const char* what;
        std::array<gfx::TexturedVertex, kQuadVertices> quad;
        int row;
    } refused[] = {
        {"at its top", quad, 8},         {"at its foot", quad, 24},
        {"above it", quad, 4},           {"upside down", Quad(9.5f, 20.5f, 25.5f, 4.5f, 0.25f, 0.75f, 0.5f, 0.25f), 12},
        {"its rows turned", turned, 12}, {"of two colours", twoColours, 12},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(CutAtRow(c.quad, c.row, kHeight)) << c.what;
}

}  // namespace
