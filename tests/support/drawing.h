#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "host/gfx/device.h"
#include "host/gfx/image.h"

namespace test {

/// A device without a display, drawing into a small transparent target with a stencil surface.
class DrawingTest : public ::testing::Test {
protected:
    static constexpr int kSize = 16;
    static constexpr gfx::Rect kWhole = {0, 0, kSize, kSize};

    void SetUp() override;

    gfx::RenderState& State() { return m_device->State(); }
    /// Draws the rectangle's pixels with the current state.
    void DrawRect(const gfx::Rect& rect, gfx::Color color = gfx::kWhite);
    gfx::Image Picture() { return m_device->ReadBack(m_target); }
    gfx::Color Pixel(int x = 0, int y = 0) { return Picture().At(x, y); }

    std::unique_ptr<gfx::Device> m_device;
    gfx::TexturePtr m_target;
};

/// A triangle strip that maps a whole texture onto exactly the rectangle's pixels.
std::array<gfx::ScreenTexturedVertex, 4> PixelQuad(const gfx::Rect& rect, gfx::Color color = gfx::kWhite);

/// An opaque picture in which neighbours differ strongly, so that any shift, blur or flip shows.
gfx::Image PatternImage(int width, int height);

/// Whether no channel differs by more than the tolerance.
::testing::AssertionResult IsNearColor(gfx::Color actual, gfx::Color expected, int tolerance = 1);

/// Whether the pictures have one size and no channel of any pixel differs by more than the tolerance.
::testing::AssertionResult IsNearImage(const gfx::Image& actual, const gfx::Image& expected, int tolerance);

}  // namespace test
