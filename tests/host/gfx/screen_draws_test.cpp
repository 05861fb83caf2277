#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "host/gfx/device.h"
#include "host/gfx/gl/draw_placement.h"
#include "host/gfx/gl/screen_draws.h"
#include "host/gfx/shader.h"
#include "host/gfx/texture.h"
#include "tests/support/drawing.h"

namespace gfx::gl {
namespace {

constexpr int kSide = 256;
constexpr Rect kScreen = {0, 0, kSide, kSide};

Geometry GeometryOf(const std::vector<ScreenColorVertex>& vertices, Primitive primitive = Primitive::TriangleStrip) {
    return {primitive, ScreenColorVertex::kLayout, std::as_bytes(std::span(vertices)), std::nullopt};
}

/// A strip over the pixels of a rectangle, by the half-pixel rule.
std::vector<ScreenColorVertex> Quad(const Rect& rect) {
    const auto corner = [](int x, int y) { return ScreenColorVertex{x - 0.5f, y - 0.5f, 0, 1, kWhite}; };
    return {corner(rect.left, rect.top), corner(rect.right, rect.top), corner(rect.left, rect.bottom),
            corner(rect.right, rect.bottom)};
}

RenderState StateOver(const Rect& viewport) {
    RenderState state;
    state.viewport = {viewport.left, viewport.top, viewport.Width(), viewport.Height()};
    return state;
}

TEST(DrawPlacement, TheRowsOfAPositionAreFoundOnlyWhereTheyAloneMakeIt) {
    EXPECT_EQ(PositionRowsOf("void main() { oPosition = DotRows(aPosition, 0); vColor = aColor; }"), 0);
    EXPECT_EQ(PositionRowsOf("void main() {\n    oPosition = DotRows(aPosition, 8);\n}"), 8);
    EXPECT_EQ(PositionRowsOf("void main() { oPosition = DotRows(aPosition, 0); oPosition.x += 1.0; }"), std::nullopt);
    EXPECT_EQ(PositionRowsOf("void main() { oPosition = MulRows(aPosition, 0); }"), std::nullopt);
    EXPECT_EQ(PositionRowsOf("void main() { oPosition = DotRows(aPosition, 30); }"), std::nullopt);
    EXPECT_EQ(PositionRowsOf("void main() {}"), std::nullopt);
}

TEST(DrawPlacement, ADrawReachesRoundItsCornersAndAnOpaqueRectangleCoversWithin) {
    const std::vector<ScreenColorVertex> quad = Quad({40, 50, 100, 90});
    const RenderState plain = StateOver(kScreen);
    const std::optional<Placement> placed = PlaceDraw(GeometryOf(quad), plain, kScreen);
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->reach.Contains({40, 50, 100, 90}));
    EXPECT_TRUE(Rect({36, 46, 104, 94}).Contains(placed->reach));
    EXPECT_FALSE(placed->cover.IsEmpty());
    EXPECT_TRUE(Rect({40, 50, 100, 90}).Contains(placed->cover));
    EXPECT_TRUE(placed->cover.Contains({44, 54, 96, 86}));

    // Blended, it covers nothing; cut by the scissor, it reaches no further.
    RenderState blended = plain;
    blended.blend = {.enabled = true, .color = {BlendOp::Add, Blend::SrcAlpha, Blend::InvSrcAlpha}};
    blended.scissor = {.enabled = true, .rect = {0, 0, 60, 60}};
    const std::optional<Placement> cut = PlaceDraw(GeometryOf(quad), blended, kScreen);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->cover.IsEmpty());
    EXPECT_TRUE(Rect({0, 0, 60, 60}).Contains(cut->reach));

    // Two triangles on three corners each that leave a corner bare are no rectangle.
    const std::vector<ScreenColorVertex> bare = {quad[0], quad[1], quad[2], quad[0], quad[1], quad[3]};
    EXPECT_TRUE(PlaceDraw(GeometryOf(bare, Primitive::TriangleList), plain, kScreen)->cover.IsEmpty());
    const std::vector<ScreenColorVertex> whole = {quad[0], quad[1], quad[2], quad[1], quad[2], quad[3]};
    EXPECT_FALSE(PlaceDraw(GeometryOf(whole, Primitive::TriangleList), plain, kScreen)->cover.IsEmpty());
}

TEST(DrawPlacement, RowsOfAVertexShaderPlaceItsDrawsAndAnyOtherShaderOrPointsLeaveThemUnknown) {
    // Pixels to clip space, as the 2D engine's projection takes them, moved right by 100 pixels.
    const float rows[] = {2.0f / kSide, 0, 0, 100.0f * 2 / kSide - 1, 0, -2.0f / kSide, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    RenderState state = StateOver(kScreen);
    state.SetVertexMatrix(0, rows);
    state.vertexShader = std::make_shared<VertexShader>("rows", "void main() { oPosition = DotRows(aPosition, 0); }");
    const std::vector<TexturedVertex> quad = {
        {10, 20, 0, kWhite, 0, 0}, {50, 20, 0, kWhite, 1, 0}, {10, 60, 0, kWhite, 0, 1}, {50, 60, 0, kWhite, 1, 1}};
    const Geometry geometry = {Primitive::TriangleStrip, TexturedVertex::kLayout, std::as_bytes(std::span(quad)),
                               std::nullopt};
    const std::optional<Placement> placed = PlaceDraw(geometry, state, kScreen);
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->reach.Contains({110, 20, 150, 60}));
    EXPECT_TRUE(Rect({105, 15, 155, 65}).Contains(placed->reach));

    state.vertexShader = std::make_shared<VertexShader>("wave", "void main() { oPosition = aPosition * vc[0]; }");
    EXPECT_FALSE(PlaceDraw(geometry, state, kScreen));
    const std::vector<ScreenColorVertex> points = Quad({1, 1, 2, 2});
    EXPECT_FALSE(PlaceDraw(GeometryOf(points, Primitive::PointList), StateOver(kScreen), kScreen));
}

/// Frames of draws for the region logic alone, each a clear of the screen and then rectangles.
class ScreenDrawsParts : public ::testing::Test {
protected:
    void Frame(const std::vector<std::pair<Rect, bool>>& rectangles) {
        if (m_draws.IsTaking())
            m_draws.End();
        m_draws.Begin(m_target);
        ScreenDraw& clear = m_draws.Add();
        clear.kind = ScreenDraw::Kind::Clear;
        clear.clear = {.color = kBlack};
        clear.placement = Placement{kScreen, kScreen};
        for (const auto& [rect, opaque] : rectangles) {
            ScreenDraw& draw = m_draws.Add();
            draw.kind = ScreenDraw::Kind::Draw;
            const std::vector<ScreenColorVertex> quad = Quad(rect);
            const auto bytes = std::as_bytes(std::span(quad));
            draw.vertices.assign(bytes.begin(), bytes.end());
            draw.placement = Placement{rect, opaque ? rect : Rect{}};
        }
    }

    std::optional<std::vector<Rect>> Parts() {
        const auto parts = m_draws.ChangedParts();
        if (!parts)
            return std::nullopt;
        return std::vector<Rect>(parts->begin(), parts->end());
    }

    TexturePtr m_target = Texture::CreateRenderTarget(kSide, kSide);
    ScreenDraws m_draws;
};

TEST_F(ScreenDrawsParts, OnlyTheTilesOfWhatMovedAreDrawnAgainLessWhatALaterOpaqueRectangleCovers) {
    const Rect page = {0, 120, kSide, kSide};
    Frame({{{10, 10, 30, 30}, false}, {{70, 140, 90, 160}, false}, {page, true}});
    EXPECT_EQ(Parts(), std::nullopt) << "the first frame is drawn whole";
    Frame({{{10, 10, 30, 30}, false}, {{70, 140, 90, 160}, false}, {page, true}});
    EXPECT_EQ(Parts(), std::vector<Rect>{}) << "nothing changed";
    // The first rectangle moves within a tile, the second under the page.
    Frame({{{12, 10, 32, 30}, false}, {{75, 140, 95, 160}, false}, {page, true}});
    EXPECT_EQ(Parts(), (std::vector<Rect>{{0, 0, 64, 64}}));
    // Across a tile's edge, both tiles; the page itself moving redraws what it left.
    Frame({{{50, 10, 70, 30}, false}, {{75, 140, 95, 160}, false}, {page, true}});
    EXPECT_EQ(Parts(), (std::vector<Rect>{{0, 0, 128, 64}}));
    Frame({{{50, 10, 70, 30}, false}, {{75, 140, 95, 160}, false}, {{0, 192, kSide, kSide}, true}});
    EXPECT_EQ(Parts(), (std::vector<Rect>{{0, 64, kSide, kSide}}));
    // Under the page but off its whole tiles, where the rasteriser bins it beside the page.
    Frame({{{50, 10, 70, 30}, false}, {{75, 122, 95, 126}, false}, {{0, 192, kSide, kSide}, true}});
    Frame({{{50, 10, 70, 30}, false}, {{75, 122, 95, 126}, false}, {page, true}});
    Frame({{{50, 10, 70, 30}, false}, {{77, 122, 97, 126}, false}, {page, true}});
    EXPECT_EQ(Parts(), (std::vector<Rect>{{64, 64, 128, 128}}));
}

TEST_F(ScreenDrawsParts, TheWholeScreenIsDrawnAfterAChangeOfCountALargeChangeOrAnUnplacedOne) {
    Frame({{{10, 10, 30, 30}, false}});
    Frame({{{10, 10, 30, 30}, false}, {{100, 100, 120, 120}, false}});
    EXPECT_EQ(Parts(), std::nullopt);
    Frame({{{10, 10, 30, 30}, false}, {{100, 100, 120, 120}, false}});
    EXPECT_EQ(Parts(), std::vector<Rect>{});
    Frame({{{10, 10, 250, 250}, false}, {{100, 100, 120, 120}, false}});
    EXPECT_EQ(Parts(), std::nullopt);
    Frame({{{10, 10, 250, 250}, false}, {{100, 100, 120, 120}, false}});
    Frame({{{10, 10, 250, 250}, false}, {{101, 100, 120, 120}, false}});
    m_draws.Add().kind = ScreenDraw::Kind::Draw;
    EXPECT_EQ(Parts(), std::nullopt) << "an unplaced draw that came and went";
    m_draws.Drop();
    Frame({{{10, 10, 250, 250}, false}, {{100, 100, 120, 120}, false}});
    EXPECT_EQ(Parts(), std::nullopt) << "the frame before was dropped";
}

/// Frames drawn twice on one device, held on one target and as they come on another: the pictures are the same.
class HeldScreen : public test::DrawingTest {
protected:
    struct Screen {
        TexturePtr target = Texture::CreateRenderTarget(kSide, kSide);
        DepthStencilPtr depthStencil = DepthStencil::Create(kSide, kSide);
        TexturePtr picture = Texture::FromImage(test::PatternImage(kSide, kSide));
        TexturePtr capture = Texture::CreateRenderTarget(kSide, kSide);
    };

    /// A frame as the game's sub screen draws one: a ground, leaves that move under a page, a picture written
    /// between two of its draws, and a capture of the screen made in the middle.
    void Frame(Screen& screen, int frame, bool held) {
        if (held)
            m_device->BeginScreenDraws(screen.target);
        m_device->SetRenderTarget(0, screen.target);
        m_device->SetDepthStencil(screen.depthStencil);
        m_device->Clear({kBlack, 1.0f, 0});
        State() = {};
        State().viewport = {0, 0, kSide, kSide};
        State().textures[0] = screen.picture;
        Draw({0, 0, kSide, kSide});
        State().blend = {.enabled = true, .color = {BlendOp::Add, Blend::SrcAlpha, Blend::InvSrcAlpha}};
        Draw({20 + 3 * frame, 60, 80 + 3 * frame, 200}, 0x80FF8040);
        State().blend = {};
        Draw({0, 100, kSide, kSide}, 0xFF204060);
        if (frame == 2) {
            // Written where the ground's draw read it, before another draw reads the new texels.
            const Image white(8, 8, kWhite);
            screen.picture->Write({0, 0, 8, 8}, std::as_bytes(std::span(white.pixels)));
            Draw({0, 0, 16, 16});
        }
        if (frame == 3) {
            m_device->StretchRect(screen.target, std::nullopt, screen.capture, std::nullopt, Filter::Point);
            m_device->SetRenderTarget(0, screen.target);
        }
        State().blend = {.enabled = true, .color = {BlendOp::Add, Blend::SrcAlpha, Blend::InvSrcAlpha}};
        State().textures[0] = nullptr;
        Draw({180, 20, 240, 40}, 0x60FFFFFF);
        if (held)
            m_device->EndScreenDraws();
    }

    void Draw(const Rect& rect, Color color = kWhite) {
        const auto quad = test::PixelQuad(rect, color);
        m_device->Draw(Primitive::TriangleStrip, quad);
    }

    Screen m_held;
    Screen m_drawn;
};

TEST_F(HeldScreen, EachFrameIsThePictureOfItsDrawsAsTheyCame) {
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 5) {
            // Between two frames, where nothing else changes, as a jacket read late would be.
            const Image white(8, 8, kWhite);
            for (Screen* screen : {&m_held, &m_drawn})
                screen->picture->Write({200, 0, 208, 8}, std::as_bytes(std::span(white.pixels)));
        }
        Frame(m_held, frame, true);
        Frame(m_drawn, frame, false);
        ASSERT_EQ(m_device->ReadBack(m_held.target), m_device->ReadBack(m_drawn.target)) << "frame " << frame;
        ASSERT_EQ(m_device->ReadBack(m_held.capture), m_device->ReadBack(m_drawn.capture)) << "frame " << frame;
    }
    // The same frame again, then one with the leaves moved: only their part is drawn, the rest kept.
    Frame(m_held, 5, true);
    Frame(m_held, 6, true);
    Frame(m_drawn, 6, false);
    EXPECT_EQ(m_device->ReadBack(m_held.target), m_device->ReadBack(m_drawn.target));
}

TEST_F(HeldScreen, KeepsItsPictureOnlyWhereEveryDrawWasTheFrameBeforesAndReadNothingWrittenSince) {
    const Image white(8, 8, kWhite);
    const auto kept = [&](int frame) {
        Frame(m_held, frame, true);
        return m_device->KeptScreenAsItWas();
    };
    EXPECT_FALSE(kept(4)) << "no frame before";
    EXPECT_TRUE(kept(4));
    EXPECT_TRUE(kept(4));
    m_held.picture->Write({200, 0, 208, 8}, std::as_bytes(std::span(white.pixels)));
    EXPECT_FALSE(kept(4)) << "the ground's picture was written";
    EXPECT_TRUE(kept(4));
    EXPECT_FALSE(kept(5)) << "the leaves moved";
    EXPECT_FALSE(kept(3)) << "the screen was read in the middle";
    EXPECT_FALSE(kept(3));
    EXPECT_FALSE(kept(4));
    EXPECT_TRUE(kept(4));
    // A frame whose draws are not held, here of a screen that something else covers, keeps nothing that is known.
    m_device->SetCoveredTarget(m_held.target);
    EXPECT_FALSE(kept(4)) << "the draws were not held";
    m_device->SetCoveredTarget(nullptr);
}

}  // namespace
}  // namespace gfx::gl
