/*
 * Sets up an off-screen device for drawing tests and supplies the quads, pictures and comparisons
 * they work with. DrawRect turns a rectangle into a PixelQuad and draws it with whatever state the
 * test has set. The target can then be compared as single colours or as a whole image, where
 * IsNearImage applies IsNearColor pixel by pixel.
 */
#include "tests/support/drawing.h"

#include <cstdlib>

namespace test {

void DrawingTest::SetUp() {
    m_device = gfx::Device::Create();
    // A failed assertion returns from SetUp, so the lines below do not run without a device.
    ASSERT_TRUE(m_device);
    m_target = gfx::Texture::CreateRenderTarget(kSize, kSize);
    m_device->SetRenderTarget(0, m_target);
    m_device->SetDepthStencil(gfx::DepthStencil::Create(kSize, kSize));
    m_device->Clear({gfx::kTransparent, 1.0f, 0});
}

void DrawingTest::DrawRect(const gfx::Rect& rect, gfx::Color color) {
    m_device->Draw(gfx::Primitive::TriangleStrip, PixelQuad(rect, color));
}

std::array<gfx::ScreenTexturedVertex, 4> PixelQuad(const gfx::Rect& rect, gfx::Color color) {
    const auto corner = [&](int x, int y, float u, float v) {
        // Half a pixel is taken off for a rasteriser whose pixel centres lie at whole coordinates:
        // edges at 0 and 16 become -0.5 and 15.5, and texel centres fall on pixel centres. Without
        // it, filtering would mix neighbouring texels.
        return gfx::ScreenTexturedVertex{x - 0.5f, y - 0.5f, 0.0f, 1.0f, color, u, v};
    };
    return {corner(rect.left, rect.top, 0, 0), corner(rect.right, rect.top, 1, 0), corner(rect.left, rect.bottom, 0, 1),
            corner(rect.right, rect.bottom, 1, 1)};
}

gfx::Image PatternImage(int width, int height) {
    gfx::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // Red follows x, green follows y and blue alternates like a chessboard. At (1, 0) they are
        // 37, 0 and 255; at (7, 0) red wraps from 259 to 3.
        for (int x = 0; x < width; ++x)
            image.At(x, y) = gfx::kBlack | (x * 37 & 0xFF) << 16 | (y * 59 & 0xFF) << 8 | ((x + y) % 2 * 0xFF);
    }
    return image;
}

::testing::AssertionResult IsNearColor(gfx::Color actual, gfx::Color expected, int tolerance) {
    for (const int shift : {0, 8, 16, 24}) {
        // The channels are made signed before they are subtracted, as an unsigned difference would
        // wrap: 0x10 against 0x12 gives -2 and so a distance of 2.
        if (std::abs(static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > tolerance)
            return ::testing::AssertionFailure(::testing::Message() << std::hex << actual << " is not " << expected);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsNearImage(const gfx::Image& actual, const gfx::Image& expected, int tolerance) {
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure()
               << actual.width << "x" << actual.height << " is not " << expected.width << "x" << expected.height;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (auto near = IsNearColor(actual.At(x, y), expected.At(x, y), tolerance); !near)
                return near << " at " << std::dec << x << "," << y;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test
