/*
 * Draws small shapes through the device and compares the pixels read back with values worked out
 * by hand. A test sets the render state, draws into the fixture's target of 16 by 16 or one of its
 * own, and reads the picture back, often reduced to the box and number of its covered pixels.
 * State stays set from one draw to the next, so the order of the assignments matters, and a test
 * that draws several cases clears or overwrites what the case before left. Some tests also capture
 * the log, to check what is reported when a shader, a thread or a call into the driver is at
 * fault.
 */
#include "tests/support/drawing.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <thread>

#include "host/display/output.h"
#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/turn_watch.h"
#include "host/gfx/storage.h"
#include "tests/support/sandbox.h"

namespace gfx {
namespace {

using test::IsNearColor;
using Drawing = test::DrawingTest;

constexpr Color kRed = 0xFFFF0000;
constexpr Color kGreen = 0xFF00FF00;
constexpr Color kBlue = 0xFF0000FF;

/// The box around everything that is not transparent, and how many pixels that is.
std::pair<Rect, int> Coverage(const Image& image) {
    // Starts inside out, so that the first covered pixel sets all four edges: (1, 2) alone gives
    // {1, 2, 2, 3}, with the right and bottom edges exclusive.
    Rect box = {image.width, image.height, 0, 0};
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) == kTransparent)
                continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
            ++count;
        }
    }
    // With nothing covered the box is still inside out, so an empty one is returned in its place.
    return {count ? box : Rect{}, count};
}

// A vertex placed directly in the target's pixels, with w = 1, so that no projection moves it.
ScreenColorVertex At(float x, float y, float z = 0.0f, Color color = kWhite) {
    return {x, y, z, 1.0f, color};
}

TEST_F(Drawing, AQuadPlacedByTheHalfPixelRuleIsExactAndUpright) {
    const Image pattern = test::PatternImage(kSize, kSize);
    State().textures[0] = Texture::FromImage(pattern);
    // Linear filters make the test strict: a quad off by a fraction of a pixel would mix
    // neighbouring texels and no longer equal the pattern.
    State().samplers[0] = {.minFilter = Filter::Linear, .magFilter = Filter::Linear};
    DrawRect(kWhole);
    EXPECT_EQ(Picture(), pattern);

    // Once more out of the target, this time through a vertex shader with a projection in pixels.
    const TexturePtr second = Texture::CreateRenderTarget(kSize, kSize);
    // The first target is read as a texture next, so another has to take its place as the target
    // beforehand.
    m_device->SetRenderTarget(0, second);
    State().textures[0] = m_target;
    State().vertexShader = m_device->CreateVertexShader("ortho", "void main() { oPosition = DotRows(aPosition, 0); }");
    // Four rows, each multiplied with the position: x = 8 gives 2 * 8 / 16 - 1 = 0, y = 0 gives 1,
    // the top, and z = -0.5 gives 0.25 + 0.5 = 0.75, within the depth range.
    const float ortho[] = {2.0f / kSize, 0, 0, -1, 0, -2.0f / kSize, 0, 1, 0, 0, -0.5f, 0.5f, 0, 0, 0, 1};
    State().SetVertexMatrix(0, ortho);
    std::vector<TexturedVertex> quad;
    for (const auto& v : test::PixelQuad(kWhole))
        quad.push_back({v.x, v.y, -0.5f, v.color, v.u, v.v});
    m_device->Draw(Primitive::TriangleStrip, quad);
    EXPECT_EQ(m_device->ReadBack(second), pattern);
}

TEST_F(Drawing, EachPrimitiveCoversItsPixels) {
    // Vertices left over after the last whole primitive are ignored, as (15, 15) is in both lists.
    // The triangle of the list covers 1 + 2 + 3 + 4 + 5 = 15 pixels, its slanted edge included and
    // its right edge not. A line leaves out its last pixel: 8 from x = 1 to 9, and the strip's
    // second line adds 4 more, starting at the corner that the first left out.
    const struct {
        Primitive primitive;
        std::vector<ScreenColorVertex> vertices;
        Rect box;
        int pixels;
    } cases[] = {
        // An edge through pixel centres takes them on the top and the left.
        {Primitive::TriangleStrip, {At(2, 3), At(6, 3), At(2, 8), At(6, 8)}, {2, 3, 6, 8}, 20},
        {Primitive::TriangleFan, {At(2, 3), At(6, 3), At(6, 8), At(2, 8)}, {2, 3, 6, 8}, 20},
        {Primitive::TriangleList, {At(0, 0), At(5, 0), At(5, 5), At(15, 15)}, {0, 0, 5, 5}, 15},
        {Primitive::PointList, {At(1, 2), At(9, 4)}, {1, 2, 10, 5}, 2},
        {Primitive::LineList, {At(1, 2), At(9, 2), At(15, 15)}, {1, 2, 9, 3}, 8},
        {Primitive::LineStrip, {At(1, 2), At(9, 2), At(9, 6)}, {1, 2, 10, 6}, 12},
        {Primitive::TriangleFan, {At(2, 3)}, {}, 0},
        {Primitive::LineList, {}, {}, 0},
    };
    for (const auto& c : cases) {
        m_device->Clear({.color = kTransparent});
        m_device->Draw(c.primitive, c.vertices);
        EXPECT_EQ(Coverage(Picture()), std::pair(c.box, c.pixels)) << "case " << &c - cases;
    }
}

TEST_F(Drawing, IndicesPickVerticesAndOneOutOfRangeDrawsNothing) {
    const MeshVertex corners[] = {{-1, 1, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 0}};
    // Index 4 is one past the four corners. The first triangle's indices are all good, yet it is
    // not drawn either: the call is dropped as a whole.
    m_device->DrawIndexed(Primitive::TriangleList, corners, std::array<std::uint16_t, 6>{0, 1, 2, 2, 1, 4});
    EXPECT_EQ(Coverage(Picture()).second, 0);
    m_device->DrawIndexed(Primitive::TriangleList, corners, std::array<std::uint16_t, 6>{0, 1, 2, 2, 1, 3});
    // The corners run from -1 to 0 across and from 1 to 0 down in clip space, which is the upper
    // left quarter of the target.
    EXPECT_EQ(Coverage(Picture()), std::pair(Rect{0, 0, 8, 8}, 64));
    EXPECT_EQ(Pixel(), kWhite);
}

TEST_F(Drawing, MoreVerticesThanTheBufferHoldsAllArrive) {
    // Plain addition makes the picture a counter: a channel's value tells how many points reached
    // the pixel.
    State().blend = {.enabled = true, .color = {BlendOp::Add, Blend::One, Blend::One}};
    std::vector<ScreenColorVertex> points;
    // 16 * 16 * 250 = 64000 points that walk the target row by row, 250 times over.
    for (int i = 0; i < kSize * kSize * 250; ++i)
        points.push_back(At(i % kSize, i / kSize % kSize, 0.0f, 0));
    // One channel at a time, raised by one step a point.
    for (const Color step : {0x01000000, 0x00010000, 0x00000100, 0x00000001}) {
        for (auto& point : points)
            point.color = step;
        m_device->Draw(Primitive::PointList, points);
    }
    // 250 is 0xFA. As it lies below 255, no channel saturates, and a vertex drawn twice would show
    // as well as one that got lost.
    EXPECT_EQ(Picture(), Image(kSize, kSize, 0xFAFAFAFA));
}

TEST_F(Drawing, BlendsGiveTheComputedValues) {
    // (200, 100, 40) at alpha 128 onto (60, 160, 100) at alpha 64.
    constexpr BlendFunction kMaxAlpha = {BlendOp::Max, Blend::One, Blend::One};
    // With source alpha 128 / 255, the first case's red is 200 * 0.502 + 60 * 0.498 = 130, or
    // 0x82. Without a function of its own, alpha goes through the colour's: 128 * 0.502 + 64 *
    // 0.498 = 96, or 0x60. Max and Min compare the plain values and ignore the factors, so red is
    // 200 or 60 there. Differences below zero end at 0, as 100 - 160 does under Subtract.
    const struct {
        BlendFunction color;
        std::optional<BlendFunction> alpha;
        Color expected;
    } cases[] = {
        {{BlendOp::Add, Blend::SrcAlpha, Blend::InvSrcAlpha}, kMaxAlpha, 0x80828246},
        {{BlendOp::Add, Blend::SrcAlpha, Blend::InvSrcAlpha}, std::nullopt, 0x60828246},
        {{BlendOp::Add, Blend::SrcAlpha, Blend::One}, kMaxAlpha, 0x80A0D278},
        {{BlendOp::ReverseSubtract, Blend::SrcAlpha, Blend::One}, kMaxAlpha, 0x80006E50},
        {{BlendOp::Subtract, Blend::One, Blend::One}, std::nullopt, 0x408C0000},
        {{BlendOp::Max, Blend::SrcAlpha, Blend::One}, kMaxAlpha, 0x80C8A064},
        {{BlendOp::Min, Blend::SrcAlpha, Blend::One}, std::nullopt, 0x403C6428},
        {{BlendOp::Add, Blend::Zero, Blend::SrcColor}, kMaxAlpha, 0x802F3F10},
        {{BlendOp::Add, Blend::DestColor, Blend::SrcColor}, kMaxAlpha, 0x805E7D1F},
        {{BlendOp::Add, Blend::InvDestColor, Blend::InvSrcColor}, kMaxAlpha, 0x80A6876D},
        {{BlendOp::Add, Blend::DestAlpha, Blend::InvDestAlpha}, kMaxAlpha, 0x805F9155},
    };
    for (const auto& c : cases) {
        m_device->Clear({.color = 0x403CA064});
        // The second flag turns on the separate alpha function; where it is off, the default
        // passed in its place has no effect.
        State().blend = {true, c.alpha.has_value(), c.color, c.alpha.value_or(BlendFunction{})};
        DrawRect(kWhole, 0x80C86428);
        // Compared with a tolerance, as products of eight-bit values may be rounded either way.
        EXPECT_TRUE(IsNearColor(Pixel(), c.expected)) << "case " << &c - cases;
    }
}

TEST_F(Drawing, NestedStencilMasksLeaveTheirIntersection) {
    // Changes the stencil where it equals the level and leaves the colours alone.
    const auto mask = [&](std::uint8_t level, StencilOp op, const Rect& rect) {
        State().colorWriteMask = kWriteNone;
        State().stencil = {.enabled = true, .function = Compare::Equal, .reference = level, .pass = op};
        DrawRect(rect);
    };
    // Shows where the stencil equals the level. The clear names a colour and nothing else, so the
    // stencil survives it and the masks can go on from there.
    const auto paint = [&](std::uint8_t level) {
        m_device->Clear({.color = kTransparent});
        State().colorWriteMask = kWriteAll;
        State().stencil = {.enabled = true, .function = Compare::Equal, .reference = level};
        DrawRect(kWhole);
        return Coverage(Picture());
    };
    mask(0, StencilOp::IncrementSaturate, {2, 2, 10, 10});
    // The part of this rectangle outside the first is still at 0 and fails the test against 1, so
    // the overlap alone, 4 by 6 pixels, rises to 2.
    mask(1, StencilOp::IncrementSaturate, {6, 4, 14, 14});
    EXPECT_EQ(paint(2), std::pair(Rect{6, 4, 10, 10}, 24));
    // Undoes the inner mask: its pixels go from 2 back to 1 and join the rest of the outer
    // rectangle, 8 by 8.
    mask(2, StencilOp::DecrementSaturate, kWhole);
    EXPECT_EQ(paint(1), std::pair(Rect{2, 2, 10, 10}, 64));
    m_device->Clear({.stencil = 0});
    EXPECT_EQ(paint(0), std::pair(kWhole, kSize * kSize));
}

TEST_F(Drawing, AStencilSurfaceKeepsItsMaskWhileAnotherIsSet) {
    const DepthStencilPtr usual = m_device->GetDepthStencil();
    // Twice as wide and high as the colour target, which a stencil surface is allowed to be.
    const DepthStencilPtr mask = DepthStencil::Create(kSize * 2, kSize * 2);
    m_device->SetDepthStencil(mask);
    m_device->Clear({.stencil = 0});
    // Every pixel fails the depth test, so the draw writes no colour, and the stencil gets its 1
    // through the operation for a failed depth test.
    State().depth = {.enabled = true, .function = Compare::Never};
    State().stencil = {.enabled = true, .reference = 1, .depthFail = StencilOp::Replace};
    DrawRect({1, 2, 3, 4});
    m_device->SetDepthStencil(usual);
    // Fills the usual surface with the same value 1. If the two shared their contents, the whole
    // target would be painted below.
    m_device->Clear({.depth = 1.0f, .stencil = 1});
    EXPECT_EQ(Coverage(Picture()).second, 0);

    m_device->SetDepthStencil(mask);
    // The test that lets nothing pass has to go, or the paint below would be rejected as well.
    State().depth = {};
    State().stencil = {.enabled = true, .function = Compare::Equal, .reference = 1};
    DrawRect(kWhole);
    EXPECT_EQ(Coverage(Picture()), std::pair(Rect{1, 2, 3, 4}, 4));
}

TEST_F(Drawing, DepthRunsFromZeroToOne) {
    State().depth.enabled = true;
    m_device->Clear({.depth = 0.5f});
    // Against 0.5, the depth 0.6 fails and 0.4 passes. At x = 2 red at 0.1 comes first, and blue
    // at 0.2 lies behind it.
    const ScreenColorVertex points[] = {At(0, 0, 0.6f), At(1, 0, 0.4f), At(2, 0, 0.1f, kRed), At(2, 0, 0.2f, kBlue)};
    m_device->Draw(Primitive::PointList, points);
    EXPECT_EQ(Coverage(Picture()).first, (Rect{1, 0, 3, 1}));
    EXPECT_EQ(Pixel(2, 0), kRed);
}

TEST_F(Drawing, ScissorAndViewportBoundDrawsAndClears) {
    // The scissor is given by its edges, and its right edge at 40 reaches past the target, where
    // it is cut to 16.
    State().scissor = {true, {3, 1, 40, 5}};
    DrawRect(kWhole);
    EXPECT_EQ(Coverage(Picture()).first, (Rect{3, 1, 16, 5}));
    State().viewport = {0, 0, 6, 16};
    // A clear is bound by the viewport and the scissor together, so it empties x from 3 to 6 and
    // leaves the rest of the strip.
    m_device->Clear({.color = kTransparent});
    EXPECT_EQ(Coverage(Picture()).first, (Rect{6, 1, 16, 5}));

    // A fill is bound by neither, so it wipes what the clear had to leave.
    m_device->ColorFill(m_target, std::nullopt, kTransparent);
    State().scissor.enabled = false;
    // The viewport is given by its corner and its size: it ends at 4 + 8 = 12 and 2 + 8 = 10. It
    // cuts the rectangle drawn next but does not shift it.
    State().viewport = {4, 2, 8, 8};
    DrawRect({0, 3, 6, 16});
    EXPECT_EQ(Coverage(Picture()).first, (Rect{4, 3, 6, 10}));
}

TEST_F(Drawing, AlphaTestColourMaskCullingAndCombining) {
    // Greater is strict: alpha 0x40 is dropped and 0x41 kept.
    State().alphaTest = {true, Compare::Greater, 0x40};
    DrawRect({0, 0, 1, 1}, 0x40FFFFFF);
    DrawRect({1, 0, 2, 1}, 0x41FFFFFF);
    State().alphaTest = {};
    State().colorWriteMask = kWriteRed | kWriteAlpha;
    // White through a mask of red and alpha leaves opaque red on the transparent ground.
    DrawRect({2, 0, 3, 1});
    State().colorWriteMask = kWriteAll;
    // Rectangles are wound clockwise, so this one vanishes and the one drawn under the opposite
    // setting stays.
    State().cull = Cull::Clockwise;
    DrawRect({0, 4, 8, 8});
    State().cull = Cull::CounterClockwise;
    DrawRect({0, 1, 8, 2});
    State().textures[0] = Texture::FromImage(Image(1, 1, 0x80FF8000));
    // Texture and vertex colour are multiplied: alpha 0x80 by 0x80 gives 0x40, red 0xFF by 0x80
    // gives 0x80.
    DrawRect({3, 0, 4, 1}, 0x8080FFFF);
    // Colour is now taken from the vertex and alpha from the texture, which makes green at alpha
    // 0x80.
    State().combine = {Combine::Diffuse, Combine::Texture};
    DrawRect({4, 0, 5, 1}, kGreen);

    // Pixels 1 to 4 of the top row and the 8 of the row below; the one that failed the alpha test
    // is missing.
    EXPECT_EQ(Coverage(Picture()), std::pair(Rect{0, 0, 8, 2}, 12));
    EXPECT_EQ(Pixel(1), 0x41FFFFFFu);
    EXPECT_EQ(Pixel(2), kRed);
    EXPECT_TRUE(IsNearColor(Pixel(3), 0x40808000));
    EXPECT_EQ(Pixel(4), 0x8000FF00);
}

TEST_F(Drawing, AMaskWithoutAlphaTestReadsNoPictureAndOneWithItIsCutByItsAlpha) {
    // A target's lower levels are made anew as a draw first reads them after it was written, so those of a picture
    // that nothing read stay stale.
    const struct {
        bool alphaTest;
        Rect masked;
    } cases[] = {{false, {0, 0, 8, 8}}, {true, {0, 0, 4, 8}}};
    for (const auto& c : cases) {
        m_device->Clear({.color = kTransparent, .stencil = 0});
        // Its left texel is red and its right one transparent, so the alpha test cuts a mask of 8
        // by 8 to its left half.
        const TexturePtr picture =
            Texture::Create({.width = 2, .height = 1, .usage = Usage::RenderTarget, .levels = 0, .autoMips = true});
        m_device->ColorFill(picture, Rect{0, 0, 1, 1}, kRed);
        State().textures[0] = picture;
        // Filtering between levels is what would make a draw that samples the picture need its
        // lower levels.
        State().samplers[0].mipFilter = Filter::Linear;
        State().alphaTest = {c.alphaTest, Compare::Greater, 0};
        State().colorWriteMask = kWriteNone;
        State().stencil = {.enabled = true, .reference = 1, .pass = StencilOp::Replace};
        DrawRect({0, 0, 8, 8});
        // The flag tells whether the draw read the picture: still stale after the plain mask,
        // renewed after the one with the alpha test.
        EXPECT_EQ(picture->GetStorage().mipsAreStale, !c.alphaTest) << c.alphaTest;

        // The picture is taken away so that the paint below is shaped by the stencil alone.
        State().textures[0] = nullptr;
        State().alphaTest = {};
        State().colorWriteMask = kWriteAll;
        State().stencil = {.enabled = true, .function = Compare::Equal, .reference = 1};
        DrawRect(kWhole);
        EXPECT_EQ(Coverage(Picture()).first, c.masked) << c.alphaTest;
    }
}

TEST_F(Drawing, ShadersGetTheirConstantsSamplersAndBothTargets) {
    const TexturePtr second = Texture::CreateRenderTarget(kSize, kSize);
    m_device->SetRenderTarget(1, second);
    State().textures[7] = Texture::FromImage(Image(1, 1, kBlue));
    // Uses the last constant and the first, a sampler with a texture and one without, whose
    // reading must add nothing that shows to the blue.
    State().pixelShader = m_device->CreatePixelShader(
        "two", "void main() { oColor = pc[31] + pc[0]; oColor1 = texture(s7, vTexCoord) + texture(s2, vTexCoord); }");
    State().pixelConstants[31] = {1, 0, 0, 1};
    DrawRect({0, 0, 1, 1});
    // Changed between two draws with the same shader: the first pixel has red alone, the second
    // red and green, which is yellow.
    State().pixelConstants[0] = {0, 1, 0, 0};
    DrawRect({1, 0, 2, 1});
    State().pixelShader = nullptr;
    DrawRect({2, 0, 3, 1}, kGreen);

    EXPECT_EQ(Pixel(0), kRed);
    EXPECT_EQ(Pixel(1), 0xFFFFFF00);
    EXPECT_EQ(Pixel(2), kGreen);
    EXPECT_EQ(m_device->ReadBack(second).At(1, 0), kBlue);
    // Without a pixel shader, a draw writes the first target and leaves the second as it was.
    EXPECT_EQ(m_device->ReadBack(second).At(2, 0), kTransparent);
}

TEST_F(Drawing, AShaderReadsItsConstantsHoweverItNamesThemAndWhetherOrNotTheyAreZero) {
    // Ways to reach the same constant: by a literal index, through a variable, by handing the
    // whole array to a function, and beside a local array whose name ends in the same letters.
    const char* const sources[] = {
        "void main() { oColor = vec4(1.0, 1.0, 1.0, 1.0) * pc[3]; }",
        "void main() { oColor = pc[3]; }",
        "void main() { int i = 3; oColor = pc[i]; }",
        "vec4 Third(vec4 c[32]) { return c[3]; } void main() { oColor = Third(pc); }",
        "void main() { vec4 xpc[4]; xpc[3] = vec4(0.0); oColor = pc[3] + xpc[3]; }",
    };
    for (const char* source : sources) {
        State().pixelShader = m_device->CreatePixelShader("third", source);
        int x = 0;
        // Zero comes between two colours, so a device that failed to pass it on would draw the
        // second pixel in the first one's red.
        for (const Vec4& value : {Vec4{1, 0, 0, 1}, Vec4{}, Vec4{0, 0, 1, 1}}) {
            State().pixelConstants[3] = value;
            DrawRect({x, 0, x + 1, 1});
            ++x;
        }
        EXPECT_EQ(Pixel(0), kRed) << source;
        EXPECT_EQ(Pixel(1), kTransparent) << source;
        EXPECT_EQ(Pixel(2), kBlue) << source;
    }
}

TEST_F(Drawing, ATargetWithoutAlphaReadsAsOpaqueWhateverIsWrittenIntoIt) {
    const TexturePtr opaque = Texture::CreateRenderTarget(kSize, kSize, Format::X8R8G8B8);
    const TexturePtr translucent = Texture::CreateRenderTarget(kSize, kSize);
    m_device->SetRenderTarget(0, translucent);
    // Given a low alpha, so that the copy below has something to lose.
    m_device->Clear({.color = 0x20AABBCC});
    m_device->SetRenderTarget(0, opaque);
    m_device->SetRenderTarget(1, m_target);
    // One clear for two targets of different formats: the one with alpha has to keep 0x40 while
    // the other reads as opaque.
    m_device->Clear({.color = 0x40102030});
    EXPECT_EQ(Pixel(), 0x40102030u) << "the other target keeps the alpha it is cleared to";
    m_device->SetRenderTarget(1, {});

    DrawRect({0, 0, 1, 1}, 0x40FFFFFF);
    // Weighs the source by the target's alpha. As that reads as 1, the source replaces the ground
    // entirely; a stored 0x40 would let the ground through.
    State().blend = {true, false, {BlendOp::Add, Blend::DestAlpha, Blend::InvDestAlpha}};
    DrawRect({1, 0, 2, 1}, 0x10C86428);
    State().blend = {};
    m_device->StretchRect(translucent, Rect{0, 0, 1, 1}, opaque, Rect{2, 0, 3, 1}, Filter::Point);

    const Image picture = m_device->ReadBack(opaque);
    EXPECT_EQ(picture.At(0, 0), kWhite);
    EXPECT_EQ(picture.At(1, 0), 0xFFC86428u);
    EXPECT_EQ(picture.At(2, 0), 0xFFAABBCCu);
    EXPECT_EQ(picture.At(3, 0), 0xFF102030u);

    // Drawn as a picture, it is opaque too.
    m_device->SetRenderTarget(0, m_target);
    State().textures[0] = opaque;
    DrawRect(kWhole);
    EXPECT_EQ(Pixel(2), 0xFFAABBCCu);
    EXPECT_EQ(Pixel(5, 5), 0xFF102030u);
}

TEST_F(Drawing, ARowMajorMatrixMovesARowVector) {
    State().vertexShader = m_device->CreateVertexShader("rows", "void main() { oPosition = MulRows(aPosition, 4); }");
    // The translation is in the last row. The point at the origin moves to (0.5, -0.25), which is
    // pixel 1.5 * 8 = 12 across and 1.25 * 8 = 10 down. Taken as columns, the matrix would leave
    // it at (8, 8).
    const float rightAndDown[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, -0.25f, 0, 1};
    State().SetVertexMatrix(4, rightAndDown);
    m_device->Draw(Primitive::PointList, std::array{PositionVertex{0, 0, 0.5f}});
    EXPECT_EQ(Coverage(Picture()).first, (Rect{12, 10, 13, 11}));
}

TEST_F(Drawing, AShaderThatDoesNotCompileIsLoggedWithTheCompilersText) {
    const test::LogCapture log;
    std::string errors;
    EXPECT_FALSE(m_device->CreatePixelShader("broken", "void main() { oColor = noSuchName; }", &errors));
    EXPECT_NE(errors.find("noSuchName"), std::string::npos);
    EXPECT_TRUE(log.Contains("\"broken\""));
    EXPECT_TRUE(log.Contains("noSuchName"));

    // Made on a thread that does not hold the device's context, then used by draws on the thread
    // that does.
    std::thread([&] {
        State().vertexShader = m_device->CreateVertexShader("late", "void main() { lateName; }");
    }).join();
    m_device->Draw(Primitive::PointList, std::array{PositionVertex{0, 0, 0.5f}});
    m_device->Draw(Primitive::PointList, std::array{PositionVertex{0, 0, 0.5f}});
    // Two draws use the broken shader, and its error is in the log once. The point still appears,
    // at the middle of the target where its own position puts it.
    EXPECT_EQ(log.Count("lateName"), 1);
    EXPECT_EQ(Pixel(8, 8), kWhite);
}

TEST_F(Drawing, NoCallReachesTheDriverWithoutTheDevicesContextNorCanAnotherThreadTakeIt) {
    const test::LogCapture log;
    const auto output = display::CurrentOutput();
    ASSERT_TRUE(output);
    std::thread([&] { EXPECT_FALSE(output->Attach()); }).join();
    EXPECT_TRUE(log.Contains("another thread holds current"));

    // The driver takes a call from a thread that holds no context without a word, and the device would go on as if
    // it had been drawn.
    output->Detach();
    // Neither call may reach the driver, and the two together leave one line in the log.
    m_device->Clear({kRed});
    m_device->EndPass();
    ASSERT_TRUE(output->Attach());
    EXPECT_EQ(log.Count("without its context"), 1);
    // Read after the context is back: the clear was dropped, not put off until now.
    EXPECT_EQ(Pixel(), kTransparent);
    m_device->Clear({kRed});
    EXPECT_EQ(Pixel(), kRed);
}

// Watched, the device's draws in each vertex layout by turns, its clears, read-backs and passes make no call into the
// driver outside a turn; a call made outside one is logged once, by the name of its entry point, and one made in a
// turn is not.
TEST_F(Drawing, NoCallOfTheDevicesReachesTheDriverOutsideATurnAndOneThatDoesIsNamed) {
    // Watching starts before the first draw, so that the whole of both rounds is covered.
    gl::WatchDriverTurns();
    const test::LogCapture log;
    // The second round goes from the last vertex layout back to the first, and draws with the
    // texture that the first round left set.
    for (int round = 0; round < 2; ++round) {
        m_device->Clear({kRed});
        m_device->Draw(Primitive::PointList, std::array{PositionVertex{0, 0, 0.5f}});
        m_device->Draw(Primitive::PointList, std::array{At(1, 1)});
        State().textures[0] = Texture::FromImage(Image(1, 1, kBlue));
        DrawRect(kWhole);
        m_device->EndPass();
        EXPECT_EQ(Pixel(), kBlue);
    }
    EXPECT_EQ(log.Count("outside a turn"), 0);

    // Called twice, to see that an entry point is reported once.
    glFlush();
    glFlush();
    {
        // The turn lasts as long as this object, so the call has to stay within its block.
        const gl::DriverTurn driver;
        glFinish();
    }
    EXPECT_EQ(log.Count("glFlush was called outside a turn in the graphics driver"), 1);
    // Counts lines for any entry point, which shows that the call made in the turn was not logged.
    EXPECT_EQ(log.Count("outside a turn"), 1);
}

/// Every new target starts transparent, whatever was drawn into the targets made before it.
TEST_F(Drawing, ANewTargetStartsTransparentAfterOthersWereDrawnInto) {
    State().textures[0] = Texture::FromImage(Image(1, 1, kRed));
    DrawRect(kWhole);
    // The same size as the target already drawn into, then a larger and a smaller one. Those
    // before are full of red, so contents left over from them would show.
    for (const int side : {kSize, 4 * kSize, 1}) {
        const TexturePtr target = Texture::CreateRenderTarget(side, side);
        EXPECT_EQ(m_device->ReadBack(target), Image(side, side, kTransparent)) << side;
        m_device->SetRenderTarget(0, target);
        // Nothing here sets a viewport, yet the draw has to fill a target of 64 by 64 as well as
        // one of a single pixel.
        DrawRect({0, 0, side, side});
        EXPECT_EQ(m_device->ReadBack(target), Image(side, side, kRed)) << side;
    }
}

TEST_F(Drawing, APassCountsItsDrawsUntilItEndsOrTheTargetChanges) {
    State().textures[0] = Texture::FromImage(Image(1, 1, kRed));
    DrawRect(kWhole);
    DrawRect({0, 0, 2, 2});
    EXPECT_EQ(m_device->DrawsInPass(), 2);
    m_device->EndPass();
    EXPECT_EQ(m_device->DrawsInPass(), 0);
    DrawRect({0, 0, 2, 2});
    EXPECT_EQ(m_device->DrawsInPass(), 1);

    const TexturePtr other = Texture::CreateRenderTarget(kSize, kSize);
    m_device->SetRenderTarget(0, other);
    // Setting another target ends the pass, so the count starts again without a call to end it.
    EXPECT_EQ(m_device->DrawsInPass(), 0);
    DrawRect(kWhole);
    EXPECT_EQ(m_device->DrawsInPass(), 1);
    EXPECT_EQ(m_device->ReadBack(other), Image(kSize, kSize, kRed));
    // The first target keeps what was drawn before its pass was cut short.
    EXPECT_EQ(Picture(), Image(kSize, kSize, kRed));
}

// Parts of the lower levels made in one draw a level come out as a copy of each part would make them, to the
// rounding of the driver's filters, and leave the rest of each level and the device's state and targets alone.
TEST_F(Drawing, LowerLevelsRebuiltInPartsAreCopiesOfLevelZerosPartsAndNothingElse) {
    constexpr int kSide = 64;
    // The edges are multiples of 16, so they fall on whole texels down to level 4, where the
    // second area is {2, 1, 3, 3}.
    constexpr Rect kAreas[] = {{0, 0, 16, 16}, {32, 16, 48, 48}};
    // Alpha that varies, as in the field's captures, and a second target bound, which the levels' draws leave alone.
    Image image = test::PatternImage(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            image.At(x, y) = (image.At(x, y) & 0x00FFFFFF) | static_cast<Color>((x * 29 + y * 13) & 0xFF) << 24;
    }
    const TexturePtr pattern = Texture::FromImage(image);
    const TexturePtr second = Texture::CreateRenderTarget(kSide, kSide);
    m_device->ColorFill(second, std::nullopt, kBlue);
    for (const int levels : {2, 5}) {
        // Level zero holds the pattern and the lower levels are plain red, which marks the texels
        // that a rebuild leaves alone.
        const auto made = [&] {
            const TexturePtr texture = Texture::CreateRenderTarget(kSide, kSide, Format::A8R8G8B8, levels);
            m_device->StretchRect(pattern, std::nullopt, texture, std::nullopt, Filter::Point);
            for (int level = 1; level < levels; ++level)
                m_device->ColorFill({texture, level}, std::nullopt, kRed);
            return texture;
        };
        const TexturePtr drawn = made();
        const TexturePtr copied = made();
        // A small scissor that would cut the levels' draws if they obeyed it, and that has to be
        // back in place afterwards.
        State().scissor = {true, {0, 0, 2, 2}};
        ASSERT_TRUE(m_device->SetRenderTarget(1, second));
        const RenderState before = State();
        m_device->RebuildLevels(drawn, kAreas);
        EXPECT_EQ(m_device->GetRenderTarget(0), Surface(m_target));
        EXPECT_EQ(m_device->GetRenderTarget(1), Surface(second));
        EXPECT_TRUE(State().scissor == before.scissor && State().textures == before.textures);
        m_device->SetRenderTarget(1, {});
        EXPECT_EQ(m_device->ReadBack(second), Image(kSide, kSide, kBlue));
        // Named by its class, the call goes past the device's own way to the general one that
        // copies, whose result serves as the measure.
        m_device->Device::RebuildLevels(copied, kAreas);

        for (int level = 1; level < levels; ++level) {
            const Image fromDraws = m_device->ReadBack({drawn, level});
            const Image fromCopies = m_device->ReadBack({copied, level});
            for (int y = 0; y < fromDraws.height; ++y) {
                for (int x = 0; x < fromDraws.width; ++x) {
                    const bool inside = std::ranges::any_of(kAreas, [&](const Rect& area) {
                        return AreaOfLevel(area, level).Contains(Rect{x, y, x + 1, y + 1});
                    });
                    // Holds both ways: a texel inside an area has lost its red, and one outside
                    // still has it.
                    EXPECT_EQ(inside, fromCopies.At(x, y) != kRed) << levels << " " << level << ": " << x << "," << y;
                    EXPECT_EQ(fromDraws.At(x, y), fromCopies.At(x, y))
                        << levels << " " << level << ": " << x << "," << y;
                }
            }
        }
    }
}

// Lower levels kept apart in an atlas are the texels that the texture's own levels get, each level at its place, the
// columns between them clear; the texture's own lower levels are left as they were, and the software device and the
// copies of the device without one make the same atlas.
TEST_F(Drawing, LowerLevelsKeptApartAreTheLevelsOwnTexelsAtTheirPlaces) {
    constexpr int kSide = 64;
    constexpr int kLevels = 5;
    constexpr Rect kAreas[] = {{0, 0, 16, 16}, {32, 16, 48, 48}};
    const TexturePtr pattern = Texture::FromImage(test::PatternImage(kSide, kSide));
    const auto made = [&] {
        const TexturePtr texture = Texture::CreateRenderTarget(kSide, kSide, Format::A8R8G8B8, kLevels);
        m_device->StretchRect(pattern, std::nullopt, texture, std::nullopt, Filter::Point);
        for (int level = 1; level < kLevels; ++level)
            m_device->ColorFill({texture, level}, std::nullopt, kRed);
        return texture;
    };
    // Rebuilt in its own levels, this texture gives the texels that the atlas is measured against.
    const TexturePtr own = made();
    m_device->RebuildLevels(own, kAreas);
    const TexturePtr apart = made();
    const LevelAtlas atlas = MakeLevelAtlas(*apart);
    ASSERT_TRUE(atlas);
    // Levels 1 to 4 stand side by side, 32, 16, 8 and 4 wide with one clear column between
    // neighbours, and the tallest sets the height.
    EXPECT_EQ(atlas.texture->Bounds(), (Rect{0, 0, 32 + 16 + 8 + 4 + 3, 32}));
    // A texture of one level has none to keep apart; one of two keeps its one lower level.
    EXPECT_FALSE(MakeLevelAtlas(*Texture::CreateRenderTarget(kSide, kSide, Format::A8R8G8B8, 1)));
    const LevelAtlas one = MakeLevelAtlas(*Texture::CreateRenderTarget(kSide, kSide, Format::A8R8G8B8, 2));
    ASSERT_TRUE(one);
    // The count includes level zero, although the atlas has no place for it.
    EXPECT_EQ(one.levels, 2);
    EXPECT_EQ(one.texture->Bounds(), (Rect{0, 0, kSide / 2, kSide / 2}));
    const LevelAtlas copies = MakeLevelAtlas(*apart);
    m_device->RebuildLevelsApart(apart, kAreas, atlas);
    EXPECT_EQ(m_device->GetRenderTarget(0), Surface(m_target));
    m_device->Device::RebuildLevelsApart(apart, kAreas, copies);

    const Image drawn = m_device->ReadBack(atlas.texture);
    EXPECT_EQ(drawn, m_device->ReadBack(copies.texture));
    // Starts transparent, so the gaps and the parts of the levels outside the areas are checked to
    // be clear too.
    Image expected(drawn.width, drawn.height, kTransparent);
    for (int level = 1; level < kLevels; ++level) {
        // The texture itself must still have the red that its lower levels were filled with.
        EXPECT_EQ(m_device->ReadBack({apart, level}), Image(kSide >> level, kSide >> level, kRed)) << level;
        const Image levelled = m_device->ReadBack({own, level});
        const Rect& place = atlas.places[level];
        ASSERT_EQ(place.Width(), levelled.width);
        ASSERT_EQ(place.Height(), levelled.height);
        for (const Rect& area : kAreas) {
            const Rect part = AreaOfLevel(area, level);
            for (int y = part.top; y < part.bottom; ++y) {
                for (int x = part.left; x < part.right; ++x)
                    expected.At(place.left + x, place.top + y) = levelled.At(x, y);
            }
        }
    }
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x)
            ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << x << "," << y;
    }
}

TEST_F(Drawing, GuardsNestAndRestoreTargetsAndState) {
    // Set before any guard, so it has to hold again once the outer one ends.
    State().scissor = {true, {0, 0, 2, 2}};
    const TexturePtr other = Texture::CreateRenderTarget(4, 4);
    {
        const StateGuard outer(*m_device);
        m_device->SetRenderTarget(0, other);
        m_device->SetDepthStencil(nullptr);
        State().textures[0] = Texture::FromImage(Image(1, 1, kRed));
        {
            const StateGuard inner(*m_device);
            State().colorWriteMask = kWriteNone;
            // The inner guard takes back the mask and the missing texture, so the draw that
            // follows it is red and visible.
            State().textures[0] = nullptr;
        }
        DrawRect(kWhole);
    }
    DrawRect(kWhole);
    // All 16 pixels are red: the scissor set outside did not cut the draw made under the guard.
    EXPECT_EQ(m_device->ReadBack(other), Image(4, 4, kRed));
    // Back on the first target, the old scissor cuts the draw to 2 by 2, and the pixel is white
    // because the red texture went with the guard.
    EXPECT_EQ(Coverage(Picture()).first, (Rect{0, 0, 2, 2}));
    EXPECT_EQ(Pixel(), kWhite);
    EXPECT_TRUE(m_device->GetDepthStencil());
}

}  // namespace
}  // namespace gfx
