#include "game/view/pseudo3d/glow_tiles.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/gfx/rects.h"

namespace {

using Graphics::GlowTiles;
using Graphics::ScreenPoint;

constexpr QZ2D::Size kField{1080, 1920};
constexpr int kTile = 120;
constexpr gfx::Rect kWhole{0, 0, kField.width, kField.height};
constexpr int kSteps = 100;

std::vector<gfx::Rect> Marked(std::span<const ScreenPoint> triangle, int reach, const gfx::Rect& clip = kWhole) {
    GlowTiles tiles(kField, kTile, reach);
    tiles.Mark(triangle, clip);
    const std::span<const gfx::Rect> rects = tiles.Rects(kWhole);
    return {rects.begin(), rects.end()};
}

bool Covered(const std::vector<gfx::Rect>& rects, float x, float y) {
    return std::ranges::any_of(rects, [&](const gfx::Rect& rect) {
        return x >= static_cast<float>(rect.left) && x < static_cast<float>(rect.right) &&
               y >= static_cast<float>(rect.top) && y < static_cast<float>(rect.bottom);
    });
}

/// Every point of the field within the reach of the triangle, sampled over it and round each sample, lies in a
/// rectangle, and no two rectangles overlap.
void ExpectCoversTheReach(std::span<const ScreenPoint> triangle, int reach, const std::vector<gfx::Rect>& rects) {
    const auto r = static_cast<float>(reach);
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; i + j <= kSteps; ++j) {
            const float a = static_cast<float>(i) / kSteps, b = static_cast<float>(j) / kSteps, c = 1 - a - b;
            const float x = a * triangle[0].x + b * triangle[1].x + c * triangle[2].x;
            const float y = a * triangle[0].y + b * triangle[1].y + c * triangle[2].y;
            for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {-r, -r}, {r, -r}, {-r, r}, {r, r}, {0, r}, {r, 0}}) {
                const float px = std::clamp(x + dx, 0.0f, kField.width - 1.0f);
                const float py = std::clamp(y + dy, 0.0f, kField.height - 1.0f);
                EXPECT_TRUE(Covered(rects, px, py)) << px << ", " << py;
            }
        }
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(gfx::Intersection(rects[i], rects[j]).IsEmpty()) << i << " " << j;
}

TEST(GlowTiles, ATriangleMarksItsTileAndThoseThatItsReachCrossesInto) {
    const struct {
        std::array<ScreenPoint, 3> triangle;
        int reach;
        std::vector<gfx::Rect> expected;
    } cases[] = {
        // Within a tile, far from its edges.
        {{{{150, 150}, {200, 150}, {170, 200}}}, 2, {{120, 120, 240, 240}}},
        // On a tile's right edge and its bottom edge: the reach of a pixel more crosses into the tiles beyond.
        {{{{100, 100}, {119.5f, 100}, {110, 119.5f}}}, 0, {{0, 0, 120, 120}}},
        {{{{100, 100}, {119.5f, 100}, {110, 119.5f}}}, 2, {{0, 0, 240, 240}}},
        // Reaching across a border to the left and above, but not so far as the next.
        {{{{250, 250}, {260, 250}, {255, 260}}}, 20, {{120, 120, 360, 360}}},
        {{{{250, 250}, {260, 250}, {255, 260}}}, 5, {{240, 240, 360, 360}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Marked(c.triangle, c.reach), c.expected) << c.triangle[0].x << " " << c.reach;
        ExpectCoversTheReach(c.triangle, c.reach, c.expected);
    }
}

TEST(GlowTiles, ATriangleLargerThanATileMarksTheTilesAlongItNotItsBox) {
    const std::array<std::array<ScreenPoint, 3>, 3> triangles{{
        // A thin ribbon from the top left to the bottom right, as a laser across the field.
        {{{0, 0}, {40, 0}, {1070, 1910}}},
        // A long one down the field whose corners all lie outside the rows between.
        {{{500, -300}, {560, -300}, {540, 2500}}},
        // A wide one, many tiles on every side.
        {{{100, 200}, {1000, 300}, {300, 1700}}},
    }};
    for (const auto& triangle : triangles) {
        const std::vector<gfx::Rect> rects = Marked(triangle, 82);
        ExpectCoversTheReach(triangle, 82, rects);
    }
    int ribbon = 0;
    for (const gfx::Rect& rect : Marked(triangles[0], 82))
        ribbon += gfx::Area(rect);
    EXPECT_LT(ribbon, gfx::Area(kWhole) / 2);
}

TEST(GlowTiles, WhatLiesOutsideTheClipMarksNothingBeyondItsReach) {
    const std::array<ScreenPoint, 3> triangle{{{0, 0}, {1080, 0}, {540, 1920}}};
    EXPECT_EQ(Marked(triangle, 10, {0, 0, 1080, 100}), (std::vector<gfx::Rect>{{0, 0, 1080, 120}}));
    EXPECT_EQ(Marked(triangle, 30, {0, 0, 1080, 100}), (std::vector<gfx::Rect>{{0, 0, 1080, 240}}));

    GlowTiles tiles(kField, kTile, 0);
    tiles.Mark({250, 260, 500, 370});
    EXPECT_EQ(std::vector(tiles.Rects(kWhole).begin(), tiles.Rects(kWhole).end()),
              (std::vector<gfx::Rect>{{240, 240, 600, 480}}));
    // Cut to the bounds asked for; cleared, none.
    EXPECT_EQ(std::vector(tiles.Rects({0, 0, 300, 300}).begin(), tiles.Rects({0, 0, 300, 300}).end()),
              (std::vector<gfx::Rect>{{240, 240, 300, 300}}));
    tiles.Clear();
    EXPECT_TRUE(tiles.IsEmpty());
    EXPECT_TRUE(tiles.Rects(kWhole).empty());
}

// A clip and a polygon of four corners, as the near plane leaves of a triangle, each far taller than a tile: the rows
// between their corners are marked across their whole width.
TEST(GlowTiles, ATallClipOrPolygonMarksItsRowsAcrossTheirWholeWidth) {
    GlowTiles tiles(kField, kTile, 0);
    tiles.Mark(kWhole);
    EXPECT_EQ(std::vector(tiles.Rects(kWhole).begin(), tiles.Rects(kWhole).end()), std::vector<gfx::Rect>{kWhole});

    const std::array<ScreenPoint, 4> quad{{{130, 10}, {950, 10}, {950, 1900}, {130, 1900}}};
    tiles.Clear();
    tiles.Mark(quad, kWhole);
    EXPECT_EQ(std::vector(tiles.Rects(kWhole).begin(), tiles.Rects(kWhole).end()),
              (std::vector<gfx::Rect>{{120, 0, 960, 1920}}));
}

}  // namespace
