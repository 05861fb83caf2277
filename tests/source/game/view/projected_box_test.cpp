#include "game/view/pseudo3d/projected_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

using Graphics::ProjectedBox;
using Graphics::ProjectedCorner;

constexpr QZ2D::Size kScreen{1080, 1920};
constexpr QZ2D::Point kOffset{540, 960};
constexpr int kSteps = 200;

gfx::Rect BoxOf(std::span<const ProjectedCorner> corners) {
    ProjectedBox box(kOffset, kScreen);
    for (std::size_t first = 0; first < corners.size(); first += 3)
        box.Add(corners.subspan(first, std::min<std::size_t>(3, corners.size() - first)));
    return box.Box();
}

/// Where the rasteriser may draw a point of the triangle: in front of the eye and on the screen.
bool Shows(const ProjectedCorner& point, float& x, float& y) {
    if (!(point.w > 0))
        return false;
    x = point.x / point.w + static_cast<float>(kOffset.x);
    y = point.y / point.w + static_cast<float>(kOffset.y);
    return x >= 0 && y >= 0 && x <= static_cast<float>(kScreen.width) && y <= static_cast<float>(kScreen.height);
}

/// Every point of the triangle that shows lies in the box, sampled over the whole triangle; gives how many showed.
int ExpectHoldsWhatShows(const std::array<ProjectedCorner, 3>& triangle, const gfx::Rect& box) {
    int shown = 0;
    int outside = 0;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; i + j <= kSteps; ++j) {
            const float a = static_cast<float>(i) / kSteps, b = static_cast<float>(j) / kSteps, c = 1 - a - b;
            const ProjectedCorner point{a * triangle[0].x + b * triangle[1].x + c * triangle[2].x,
                                        a * triangle[0].y + b * triangle[1].y + c * triangle[2].y,
                                        a * triangle[0].w + b * triangle[1].w + c * triangle[2].w};
            float x = 0, y = 0;
            if (!Shows(point, x, y))
                continue;
            ++shown;
            if (!(x >= static_cast<float>(box.left) && x <= static_cast<float>(box.right) &&
                  y >= static_cast<float>(box.top) && y <= static_cast<float>(box.bottom)) &&
                outside++ == 0)
                ADD_FAILURE() << "first outside the box: " << x << ", " << y;
        }
    }
    EXPECT_EQ(outside, 0);
    return shown;
}

TEST(ProjectedBox, TrianglesInFrontGiveTheBoxOfTheirCornersAPixelWider) {
    // Two triangles at depths 1 and 2 around the middle of the screen.
    const std::array<ProjectedCorner, 6> corners{
        {{-100.5f, -50, 1}, {100, -50, 1}, {0, 49.5f, 1}, {-200, 300, 2}, {-100, 300, 2}, {-150, 400, 2}}};
    EXPECT_EQ(BoxOf(corners), (gfx::Rect{438, 909, 641, 1161}));
    // Cut to the screen.
    const std::array<ProjectedCorner, 3> wide{{{-1000, -2000, 1}, {1000, -2000, 1}, {0, 0, 1}}};
    EXPECT_EQ(BoxOf(wide), (gfx::Rect{0, 0, kScreen.width, 961}));
}

TEST(ProjectedBox, ATriangleThatReachesBehindTheEyeHoldsOnlyWhatShowsInFrontOfIt) {
    // A long ribbon on the lane below the eye, from far ahead (w 40) to behind it (w -5): it runs off the screen's
    // foot, and only its part on the screen bounds it.
    const std::array<std::array<ProjectedCorner, 3>, 3> ribbons{{
        {{{-400, 2000, 40}, {-360, 2000, 40}, {-400, 3000, -5}}},
        {{{-360, 2000, 40}, {-400, 3000, -5}, {-360, 3000, -5}}},
        {{{4000, 2000, 40}, {4400, 2000, 40}, {600, 3000, -5}}},
    }};
    for (const auto& ribbon : ribbons) {
        const gfx::Rect box = BoxOf(ribbon);
        EXPECT_GT(ExpectHoldsWhatShows(ribbon, box), 0);
        EXPECT_LT(box.Width() * box.Height(), kScreen.width * kScreen.height / 4) << box.left << " " << box.top;
        EXPECT_EQ(box.bottom, kScreen.height);
    }
    // A corner on the eye itself has no place: the whole screen.
    EXPECT_EQ(BoxOf(std::array<ProjectedCorner, 3>{{{0, 0, 0}, {100, 0, 1}, {0, 100, 1}}}),
              (gfx::Rect{0, 0, kScreen.width, kScreen.height}));
}

// Triangles of every shape that reach behind the eye, their parts in front crossing the screen's edges in any number:
// every point of them that shows lies in the box.
TEST(ProjectedBox, AnyTriangleThatReachesBehindTheEyeHoldsAllThatShows) {
    constexpr int kTriangles = 60;
    constexpr float kReach = 3000;
    constexpr float kFarthest = 40;
    constexpr float kBehind = -10;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-kReach, kReach), depth(kBehind, kFarthest);
    for (int n = 0; n < kTriangles; ++n) {
        std::array<ProjectedCorner, 3> triangle;
        for (ProjectedCorner& corner : triangle)
            corner = {across(random), across(random), depth(random)};
        const auto behind = std::ranges::count_if(triangle, [](const ProjectedCorner& c) { return c.w <= 0; });
        if (behind == 0 || behind == 3)
            continue;
        ExpectHoldsWhatShows(triangle, BoxOf(triangle));
    }
}

TEST(ProjectedBox, WhatLiesWhollyBehindTheEyeOrOffTheScreenCoversNothing) {
    EXPECT_TRUE(BoxOf(std::array<ProjectedCorner, 3>{{{0, 0, -1}, {100, 0, -1}, {0, 100, -2}}}).IsEmpty());
    // In front, but beyond the screen's right edge, so that its cut keeps nothing of it once it reaches behind.
    EXPECT_TRUE(BoxOf(std::array<ProjectedCorner, 3>{{{5000, 0, 1}, {6000, 0, 1}, {5000, 100, -1}}}).IsEmpty());
    // Fewer corners than a triangle, one of them behind: the whole screen.
    EXPECT_EQ(BoxOf(std::array<ProjectedCorner, 2>{{{0, 0, 1}, {0, 0, -1}}}),
              (gfx::Rect{0, 0, kScreen.width, kScreen.height}));
}

}  // namespace
