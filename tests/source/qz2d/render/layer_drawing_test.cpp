/*
 * Shows layers through the 2D engine in a small target and checks the pixels that come out, and
 * where pixels cannot tell, the draw counts, device state or log. A test builds placements, turns
 * them into a layer with Show, renders, and reads the picture or its top row. The render context,
 * statistics and texture tables are global, so counts are read from a record closed by EndFrame
 * and ids taken from a table are given back. A second fixture wraps the device to count batches,
 * and the last test takes the id table by itself.
 */
#include <gmock/gmock.h>

#include <bit>

#include "host/display/window.h"
#include "host/gfx/capture.h"
#include "host/vem/vem.h"
#include "host/zel/missing.h"
#include "qz2d/capture/priority_range_target.h"
#include "qz2d/engine.h"
#include "qz2d/layers/primitives.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/render/layer_state_once.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/render_stats.h"
#include "qz2d/render/render_target_texture.h"
#include "qz2d/render/shader_sources.h"
#include "qz2d/render/texture_registry.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/layer_stage.h"

using namespace QZ2D;
using namespace vem::format;
using test::Fill;
using test::IsNearColor;
using testing::ElementsAre;

namespace {

// Colours are written as alpha, red, green and blue, a byte each.
constexpr gfx::Color kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

class LayerDrawing : public test::LayerStage {
protected:
    /// A layer that is one picture of one colour.
    LayerPtr ShowColor(gfx::Color color, const std::optional<Filter>& filter = {}, Blend blend = Blend::Normal) {
        test::TestPackage package;
        Placement picture = package.AddImage("", {kSize, kSize, color});
        picture.blend = blend;
        if (filter)
            picture.filter = package.AddFilter(*filter);
        // The returned pointer owns the layer, so a layer made in a loop is gone before the next
        // case. Tests that call Show without keeping the result count on the layer staying.
        return LayerPtr(Show({picture}, package));
    }

    /// The top row, a letter for each pixel.
    std::string Row() {
        const std::map<gfx::Color, char> letters{{kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}, {gfx::kBlack, '.'}};
        std::string row;
        // The picture is held in the loop's own first statement because the span points into it; a
        // temporary would be gone before the first pixel was read. A colour that is not one of the
        // four exactly becomes a question mark.
        for (const gfx::Image picture = Render(); const gfx::Color pixel : std::span(picture.pixels).first(kSize))
            row += letters.contains(pixel) ? letters.at(pixel) : '?';
        return row;
    }

    static Placement Span(int left, int right, gfx::Color color) { return Fill({left, 0, right, kSize}, color); }

    /// Slanted far below the row that is read, so that its bounding box alone would let too much through.
    static Placement Mask(float left, float right, int masks, bool inverted = false) {
        // The number in masks says how many of the placements that follow are masked, nested masks
        // counted among them.
        return {.content = Content::Fill,
                .width = kSize,
                .height = 999,
                .masks = masks,
                .maskInverted = inverted,
                .outline = {left, 0, right, 0, kSize, 999, 0, 999}};
    }
};

TEST_F(LayerDrawing, APictureComesOutPixelForPixel) {
    test::TestPackage package;
    const gfx::Image pattern = test::PatternImage(kSize, kSize);
    const Placement picture = package.AddImage("", pattern);
    Show({picture}, package);
    // The comparison is exact, so a shift by a fraction of a pixel or a trace of filtering would
    // fail it.
    EXPECT_EQ(Render(), pattern);
}

TEST_F(LayerDrawing, BlendsAsTheTableSays) {
    // The source is (204, 102, 51) at an alpha of 0.6, over (100, 150, 200).
    const std::pair<int, gfx::Color> cases[] = {
        {0, 0xFFA2796F}, {3, 0xFF586068},  {5, 0xFFCC96C8},  {6, 0xFF646633},  {8, 0xFFDED3E7},
        {9, 0xFF0059A9}, {13, 0xFFA07850}, {70, 0xFF0059A9}, {75, 0xFF9084AB},
    };
    for (const auto& [blend, expected] : cases) {
        const LayerPtr layer = ShowColor(0x99CC6633, {}, static_cast<Blend>(blend));
        EXPECT_TRUE(IsNearColor(Render(0xFF6496C8).At(3, 3), expected)) << blend;
    }
    // Blend 4 is not among the cases above, and asking for it is reported in the log. The message
    // is matched letter for letter.
    qz2d::GetRenderContext().SetRenderState(4);
    EXPECT_TRUE(m_log.Contains("blned = 4"));
}

TEST_F(LayerDrawing, MasksNestAndInvert) {
    // In the first case the outer mask holds the next four placements to pixels 2 to 11. Red fills
    // them, the inner mask lets green through from 8, and blue keeps pixels 2 and 3. The fifth
    // placement is past the count, so its red appears at 15. In the third case the inverted mask
    // cuts red alone, and blue after it lies over pixels 7 and 8.
    const std::pair<std::vector<Placement>, const char*> cases[] = {
        {{Mask(2, 12, 4), Span(0, 16, kRed), Mask(8, 16, 1), Span(0, 16, kGreen), Span(0, 4, kBlue),
          Span(15, 16, kRed)},
         "..bbrrrrgggg...r"},
        {{Mask(4, 8, 1, true), Span(0, 14, kRed), Mask(6, 7, 1), Span(0, 16, kGreen)}, "rrrr..g.rrrrrr.."},
        {{Mask(2, 12, 3), Mask(4, 8, 1, true), Span(0, 16, kRed), Span(7, 9, kBlue)}, "..rr...bbrrr...."},
    };
    for (const auto& [placements, expected] : cases) {
        const LayerPtr layer(Show(placements));
        EXPECT_EQ(Row(), expected);
    }
}

TEST_F(LayerDrawing, ClipRectanglesCutAndLeaveTheStencilClean) {
    CLayerBase* back = Show({Mask(0, 2, 1, true), test::Named("bar", Span(0, 16, kRed))});
    // The numbers are left, top, width and height: this rectangle ends at 1 + 9 = 10, and the
    // clip's own below at -5 + 12 = 7. With the inverted mask taking pixels 0 and 1, red is left
    // from 2 to 6 at first, and from 2 to 9 once the clip's rectangle is removed.
    back->SetClipRect(1, 0, 9, kSize);
    const Rect own{-5, 0, 12, kSize};
    back->GetMovieClip("bar")->SetClipRect(&own);
    // A second masked layer follows the clipped one. Stencil values left behind by the rectangles
    // would change where its green appears.
    Show({Mask(13, 15, 1), Span(0, 16, kGreen)});
    EXPECT_EQ(Row(), "..rrrrr......gg.");
    back->GetMovieClip("bar")->SetClipRect(nullptr);
    EXPECT_EQ(Row(), "..rrrrrrrr...gg.");
    back->SetClipRect(nullptr);
    EXPECT_EQ(Row(), "..rrrrrrrrrrrggr");
}

TEST_F(LayerDrawing, EffectsChangeTheColoursOfTheirLayerOnly) {
    // The source is (200, 100, 50). A hue shift of 120 degrees moves the channels round by one, to
    // (50, 200, 100). Taking away the whole saturation leaves the mean of the greatest and least,
    // (200 + 50) / 2 = 125 (7D).
    const struct {
        EffectId effect;
        std::array<float, 3> params;
        gfx::Color expected;
    } cases[] = {
        {EffectId::Gray, {}, 0xFF7C7C7C},  // 0.299 x 200 + 0.587 x 100 + 0.114 x 50 = 124.2
        {EffectId::Sepia, {}, 0xFFA07C22},         {EffectId::Hsv, {120, 0, 0}, 0xFF32C864},
        {EffectId::Hsv, {0, -100, 0}, 0xFF7D7D7D}, {EffectId::RasterScroll, {3, 0.1f, 0}, 0xFFC86432},
        {EffectId::AlphaBlur, {}, 0xFFC86432},
    };
    // Levels are drawn from high to low, so this strip of priority 0 comes last, after the layer
    // with the effect. Its red would change if the effect's shader stayed on.
    Show({Span(0, 1, kRed)}, {}, 0);
    for (const auto& c : cases) {
        const LayerPtr layer = ShowColor(0xFFC86432);
        layer->SetEffectId(c.effect);
        layer->SetEffectParams(c.params[0], c.params[1], c.params[2]);
        const gfx::Image picture = Render();
        EXPECT_TRUE(IsNearColor(picture.At(3, 3), c.expected)) << static_cast<int>(c.effect);
        EXPECT_EQ(picture.At(0, 3), kRed);
    }
}

TEST_F(LayerDrawing, ACallerSetsUpTheShaderOfItsLayerOrAnUnknownEffectIsLogged) {
    // The callback is a plain function without captures, so the test's counters reach it through
    // the context pointer. They are declared before the layer and so outlive it.
    struct Calls {
        int count = 0;
        gfx::Device* device = nullptr;
    } calls;
    const LayerPtr layer = ShowColor(0xFFC86432);
    layer->SetEffectCallback(
        [](gfx::Device& device, void* context) {
            auto& own = *static_cast<Calls*>(context);
            ++own.count;
            own.device = &device;
        },
        &calls);
    Render();
    // How often the callback runs for one picture is left open; once is enough.
    EXPECT_GE(calls.count, 1);
    EXPECT_EQ(calls.device, &qz2d::GetRenderContext().GetDevice());

    // An effect number without a shader leaves the picture's colours as they are and puts the
    // number in the log.
    layer->SetEffectId(static_cast<EffectId>(7));
    EXPECT_TRUE(IsNearColor(Render().At(3, 3), 0xFFC86432));
    EXPECT_TRUE(m_log.Contains("不正なシェーダーID(7)が発行されました。"));
}

TEST_F(LayerDrawing, FiltersAdjustTheColoursOfTheirClipOnly) {
    Filter invertRed;
    // Entry n of the curve becomes 255 - n, so a red of 200 turns into 55 (37). Curve 1 is the one
    // for red, as the other two channels come out unchanged.
    for (int tone = 0; std::uint8_t & value : invertRed.toneCurves[1].emplace())
        value = static_cast<std::uint8_t>(255 - tone++);
    // The matrix swaps red and green, and its last four numbers are added: 0.2 x 255 = 51 lifts
    // blue from 50 to 101 (65). A contrast of -50 halves the distances between tones: 200, 100 and
    // 50 come out as 173, 123 and 98.
    const std::pair<Filter, gfx::Color> cases[] = {
        {invertRed, 0xFF376432},
        {{.matrix = {{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.2f, 0}}}, 0xFF64C865},
        {{.brightnessContrast = {{20, -50}}}, 0xFFAD7B62},
    };
    Show({Span(0, 1, kRed)}, {}, 0);
    for (const auto& [filter, expected] : cases) {
        const LayerPtr layer = ShowColor(0xFFC86432, filter);
        const gfx::Image picture = Render();
        EXPECT_TRUE(IsNearColor(picture.At(3, 3), expected, 2));
        EXPECT_EQ(picture.At(0, 3), kRed);
    }
}

TEST_F(LayerDrawing, TheToneCurvesTableIsWrittenOnlyWhenTheCurvesChange) {
    Filter invertRed;
    for (int tone = 0; std::uint8_t & value : invertRed.toneCurves[1].emplace())
        value = static_cast<std::uint8_t>(255 - tone++);
    gfx::TexturePtr table;
    std::uint64_t writes = 0;
    {
        const LayerPtr first = ShowColor(0xFFC86432, invertRed);
        // Two layers with equal curves are drawn in the same frame, so the table must not be
        // rewritten between them either.
        const LayerPtr second = ShowColor(0xFFC86432, invertRed);
        EXPECT_TRUE(IsNearColor(Render().At(3, 3), 0xFF376432, 2));
        // The table is found as the texture that the last draw left bound to its sampler. Holding
        // it here lets its write count be compared after the two layers are gone.
        table = qz2d::GetRenderContext().GetDevice().State().textures[kToneCurveSampler];
        ASSERT_NE(table, nullptr);
        writes = table->WriteCount();
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(IsNearColor(Render().At(3, 3), 0xFF376432, 2));
        EXPECT_EQ(table->WriteCount(), writes);
    }
    // A matrix alone reads the table too, which must then leave the tones as they are.
    const LayerPtr swapped =
        ShowColor(0xFFC86432, Filter{.matrix = {{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}}});
    EXPECT_TRUE(IsNearColor(Render().At(3, 3), 0xFF64C832, 2));
    // The count grows on the same texture, so the inverted curves have been written over. Had they
    // stayed, the swapped red of 100 would have come out as 155.
    EXPECT_GT(table->WriteCount(), writes);
}

TEST_F(LayerDrawing, AnHsvFilterReachesTheShiftConstantAndLeavesTheColour) {
    // The first three numbers pass through as they are, and the fourth is 1 when the filter
    // colourises and 0 otherwise.
    const std::pair<Filter, gfx::Vec4> cases[] = {
        {{.hsvShift = {{30, 10, 5}}}, {30, 10, 5, 0}},
        {{.hsvShift = {{-40, 0, 20}}, .colorize = true}, {-40, 0, 20, 1}},
    };
    for (const auto& [filter, constant] : cases) {
        const LayerPtr layer = ShowColor(0xFFC86432, filter);
        EXPECT_TRUE(IsNearColor(Render().At(3, 3), 0xFFC86432, 2));
        // The constants are read after the frame, as the last draw left them.
        EXPECT_EQ(qz2d::GetRenderContext().GetDevice().State().pixelConstants[kHsvRegister], constant);
    }
}

TEST_F(LayerDrawing, AnOpaquePictureOfOneColourOverTheWholeTargetIsAClearOfTheSameColour) {
    constexpr gfx::Color kFlat = 0xFFC86432;
    // Position and pivot both lie at the target's centre, so scale and rotation work about the
    // middle and x moves the picture from there.
    const auto pose = [](float x, float scale, float degrees, float red = 1, float addBlue = 0) {
        Placement placement;
        placement.pose[Channel::X] = x + kSize / 2;
        placement.pose[Channel::Y] = placement.pose[Channel::PivotX] = placement.pose[Channel::PivotY] = kSize / 2;
        placement.pose[Channel::ScaleX] = placement.pose[Channel::ScaleY] = scale;
        placement.pose[Channel::Rotation] = degrees;
        placement.pose[Channel::Red] = red;
        placement.pose[Channel::AddBlue] = addBlue;
        return placement;
    };
    // Scaled by 3, the picture still covers the target when turned by 30 degrees, and the clear
    // takes the tinted colour: red 200 x 0.5 = 100 (64), blue 50 + 0.25 x 255 = 114 (72). Moved by
    // a pixel it bares the left column, turned by 45 degrees it bares the corners, and half
    // transparent it lets the red through, so these three are drawn.
    const struct {
        Placement pose;
        gfx::Color picture;
        bool cleared;
        gfx::Color corner, middle;
    } cases[] = {
        {pose(0, 1, 0), kFlat, true, kFlat, kFlat},
        {pose(0, 3, 30, 0.5f, 0.25f), kFlat, true, 0xFF646472, 0xFF646472},
        {pose(1, 1, 0), kFlat, false, kRed, kFlat},
        {pose(0, 1, 45), kFlat, false, kRed, kFlat},
        {pose(0, 1, 0), 0x80C86432, false, 0xFFE33219, 0xFFE33219},
    };
    Show({Span(0, kSize, kRed)}, {}, 120);
    for (const auto& c : cases) {
        test::TestPackage package;
        Placement picture = c.pose;
        picture.index = package.AddImage("", {kSize, kSize, c.picture}).index;
        picture.content = Content::Image;
        const LayerPtr layer(Show({picture}, package, 110));
        const gfx::Image drawn = Render();
        qz2d::GetRenderStats().EndFrame();
        // The red fill beneath counts two triangles in each case. A picture drawn as a quad adds
        // two more, and one made into a clear adds none.
        EXPECT_EQ(qz2d::GetRenderStats().Previous().primitives, c.cleared ? 2u : 4u) << c.pose.pose[Channel::X];
        EXPECT_TRUE(IsNearColor(drawn.At(0, 0), c.corner, 1)) << std::hex << drawn.At(0, 0);
        EXPECT_TRUE(IsNearColor(drawn.At(kSize / 2, kSize / 2), c.middle, 1)) << std::hex << drawn.At(8, 8);
    }
}

TEST_F(LayerDrawing, ALargeUprightPictureThatBeginsAPassIsGivenAPassOfItsOwn) {
    const auto glow = [](float scale, float degrees) {
        Placement placement;
        placement.pose[Channel::X] = placement.pose[Channel::Y] = kSize / 2;
        placement.pose[Channel::PivotX] = placement.pose[Channel::PivotY] = kSize / 2;
        placement.pose[Channel::ScaleX] = placement.pose[Channel::ScaleY] = scale;
        placement.pose[Channel::Rotation] = degrees;
        return placement;
    };
    // At a quarter of its size the picture is 4 pixels wide and too small to count as large. At 30
    // degrees it is large but not upright.
    const struct {
        Placement first;
        bool ownPass;
    } cases[] = {
        {glow(0.25f, 0), false},
        {glow(1, 0), true},
        {glow(2, 0), true},
        {glow(1, 30), false},
    };
    for (const auto& c : cases) {
        test::TestPackage package;
        Placement picture = c.first;
        picture.index = package.AddImage("", {kSize, kSize, 0x80FF0000}).index;
        picture.content = Content::Image;
        Placement cover = package.AddImage("", {2, kSize, kBlue});
        const LayerPtr layer(Show({picture, cover}, package));
        // The clear begins the pass, so the glow is its first draw.
        m_device->Clear({.color = gfx::kBlack});
        vem_render(vem::RenderScope::Group, kMainScreenGroup);
        // The draws are counted before the picture is read back. If the glow had a pass of its
        // own, the cover stands alone in the one after it; otherwise both are in one pass.
        EXPECT_EQ(m_device->DrawsInPass(), c.ownPass ? 1 : 2) << c.first.pose[Channel::ScaleX];
        const gfx::Image drawn = Picture();
        EXPECT_EQ(drawn.At(0, 0), kBlue);
        // Half red over the cleared black gives 128 (80) whichever way the passes were divided.
        EXPECT_TRUE(IsNearColor(drawn.At(kSize / 2, kSize / 2), 0xFF800000, 1)) << std::hex << drawn.At(8, 8);
    }
}

TEST_F(LayerDrawing, ALargePictureThatOpaquePicturesHidLastTimeStaysInThePassAfterIt) {
    // Frame by frame, the ground's pass: its own while nothing is known, then as what hid it the frame before. A
    // cover that lets the ground through hides none of it.
    const struct {
        int coverWidth;
        bool ownPass;
        bool coverBlended = false;
    } frames[] = {
        {kSize, true},         {kSize, false},         {kSize / 2, false},         {kSize / 2, true},
        {kSize * 3 / 4, true}, {kSize * 3 / 4, false}, {kSize * 3 / 4 - 1, false}, {kSize * 3 / 4 - 1, true},
        {kSize, true, true},   {kSize, true, true},
    };
    std::optional<gfx::Image> last;
    // An answer follows from the cover one frame earlier. Frame 2 has a cover of half the width,
    // yet its ground stays in the pass because frame 1 hid it whole; frame 3 then pays for frame
    // 2. The limit lies at three quarters: 12 of 16 columns in frame 4 keep the ground in the pass
    // in frame 5, while 11 in frame 6 are too few for frame 7. The blended cover of frame 8 hides
    // nothing, so frame 9 has its own pass again.
    for (std::size_t n = 0; n < std::size(frames); ++n) {
        const int width = frames[n].coverWidth;
        test::TestPackage package;
        const Placement ground = package.AddImage("", {kSize, kSize, 0x80FF0000});
        const Placement dot = package.AddImage("", {2, 2, 0x8000FF00});
        const Placement cover = package.AddImage(
            "", frames[n].coverBlended ? gfx::Image{width, kSize, 0x800000FF} : test::PatternImage(width, kSize));
        const LayerPtr layer(Show({ground, dot, cover}, package));
        m_device->Clear({.color = gfx::kBlack});
        vem_render(vem::RenderScope::Group, kMainScreenGroup);
        // Ground, dot and cover are one draw each. With the ground in its own pass, two remain in
        // the last one.
        EXPECT_EQ(m_device->DrawsInPass(), frames[n].ownPass ? 2 : 3) << n;
        // The same pixels in either pass.
        const gfx::Image drawn = Picture();
        // The frames come in pairs of equal width, and the first four pairs draw the ground once
        // in either way, so their pictures must match to the pixel.
        if (n > 0 && frames[n - 1].coverWidth == width) {
            EXPECT_EQ(drawn, last) << n;
        }
        last = drawn;
    }
}

TEST_F(LayerDrawing, ALargePictureWhoseLowerRowsAloneAreOpaqueDrawsThemApartUnblended) {
    constexpr gfx::Color kHalfRed = 0x80FF0000, kBackground = 0xFF0000FF, kBlended = 0xFF80007F;
    // The picture is cut where its opaque rows begin at 4 or 8, with the smoothing filter too. It
    // stays whole when scaled to a quarter, when no row is opaque, when just the last two are, and
    // when there are no blended rows to part them from.
    const struct {
        int opaqueFrom;
        float scale;
        bool smooth;
        bool cut;
    } cases[] = {
        {kSize / 2, 1, false, true}, {kSize / 4, 1, false, true},
        {kSize / 2, 1, true, true},  {kSize / 2, 0.25f, false, false},
        {kSize, 1, false, false},    {kSize * 7 / 8, 1, false, false},
        {0, 1, false, false},
    };
    for (const auto& c : cases) {
        gfx::Image image = test::PatternImage(kSize, kSize);
        for (int y = 0; y < c.opaqueFrom; ++y)
            for (int x = 0; x < kSize; ++x)
                image.At(x, y) = kHalfRed;
        test::TestPackage package;
        Placement picture = package.AddImage("", image);
        picture.pose[Channel::ScaleX] = picture.pose[Channel::ScaleY] = c.scale;
        const LayerPtr layer(Show({picture}, package));
        if (c.smooth)
            layer->SetEffectFilter(kSmoothFilter);
        const gfx::Image drawn = Render(kBackground);
        qz2d::GetRenderStats().EndFrame();
        // A quad is two triangles, so a picture drawn in two parts counts four.
        EXPECT_EQ(qz2d::GetRenderStats().Previous().primitives, c.cut ? 4u : 2u) << c.opaqueFrom << " " << c.scale;
        if (c.scale != 1)
            continue;
        // The same pixels either way: the half-transparent rows blended, the opaque ones as they are.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (y < c.opaqueFrom) {
                    EXPECT_TRUE(IsNearColor(drawn.At(x, y), kBlended, 1)) << std::hex << drawn.At(x, y);
                } else {
                    // The opaque rows must match exactly, including the first row below the cut,
                    // where a seam or a trace of the half-transparent row above would show.
                    EXPECT_EQ(drawn.At(x, y), image.At(x, y)) << x << "," << y << " from " << c.opaqueFrom;
                }
            }
    }
}

/// Counts the batches that the device's draws would make: a draw begins one where its state, target or vertices'
/// kind differs from the draw before.
class BatchCountingDevice final : public test::ForwardingDevice {
public:
    explicit BatchCountingDevice(std::unique_ptr<gfx::Device> device)
        : ForwardingDevice(*device), m_device(std::move(device)) {}

    void DrawVertices(gfx::Primitive primitive, const gfx::VertexLayout& layout, std::span<const std::byte> vertices,
                      std::optional<std::span<const std::uint16_t>> indices) override {
        // The count of draws in the pass is compared with the one noted right after the last draw.
        // If a pass has ended in between, the numbers differ and the draw begins a new batch,
        // though its state is the same.
        const bool joins = m_last && m_last->primitive == primitive && m_last->layout == layout &&
                           m_last->target == GetRenderTarget(0) && m_last->state == State() &&
                           m_last->drawsInPass == DrawsInPass();
        batches += !joins;
        unblended += !State().blend.enabled;
        ForwardingDevice::DrawVertices(primitive, layout, vertices, indices);
        // This is noted after the draw is passed on, so that its own draw is in the count. The
        // state is copied, since the device's own goes on changing.
        m_last = Last{primitive, layout, GetRenderTarget(0), State(), DrawsInPass()};
    }
    void Clear(const gfx::ClearValues& values) override {
        // Nothing joins across a clear, so the next draw counts as a new batch.
        m_last.reset();
        ForwardingDevice::Clear(values);
    }
    void EndPass() override { m_device->EndPass(); }
    int DrawsInPass() const override { return m_device->DrawsInPass(); }
    void BeginScreenDraws(const gfx::Surface& target) override { m_device->BeginScreenDraws(target); }
    void EndScreenDraws() override { m_device->EndScreenDraws(); }
    bool TakesScreenDraws() const override { return m_device->TakesScreenDraws(); }

    int batches = 0;
    int unblended = 0;

private:
    struct Last {
        gfx::Primitive primitive;
        gfx::VertexLayout layout;
        gfx::Surface target;
        gfx::RenderState state;
        int drawsInPass;
    };
    std::unique_ptr<gfx::Device> m_device;
    std::optional<Last> m_last;
};

/// Layers drawn through a device that counts their batches.
class BatchedLayers : public test::LayerStage {
protected:
    static constexpr int kTargetSize = 64;

    void SetUp() override {
        // DrawingTest is set up by name, and the engine is initialised further down, once the
        // counting device has taken the place of the plain one. Draws through a device given to
        // the engine earlier would go uncounted.
        test::DrawingTest::SetUp();
        auto counting = std::make_unique<BatchCountingDevice>(std::move(m_device));
        // The plain pointer is taken before ownership moves to m_device, and is good for as long
        // as m_device holds the wrapper.
        m_counting = counting.get();
        m_device = std::move(counting);
        ASSERT_TRUE(QZ2D::Initialize(*m_device));
        zel::ClearMissingReports();
        Resize(kTargetSize, kTargetSize);
    }

    BatchCountingDevice* m_counting = nullptr;
};

TEST_F(BatchedLayers, AnOpaquePieceBetweenBlendedPiecesOfItsTextureJoinsTheirBatchUnlessLargeOrOnATakenScreen) {
    constexpr gfx::Color kHalfRed = 0x80FF0000, kHalfBlue = 0x800000FF, kBackground = 0xFF00FF00;
    const struct {
        int opaqueHeight;
        bool held;
        int batches;
        int unblended;
    } cases[] = {
        {7, false, 1, 0},
        // An eighth of the target keeps the rasteriser's path for what hides what lies under it.
        {8, false, 3, 1},
        // A screen's draws taken for the next frame tell what they cover by being unblended.
        {7, true, 3, 1},
    };
    for (const auto& c : cases) {
        // Fills of one colour each, all of them read from the same white texture, each a layer of its own.
        const LayerPtr under(Show({Fill({0, 0, 8, 8}, kHalfRed)}, {}, 110));
        // The fill is 64 wide and runs past the target's edge at 64. Eight rows of it are 512
        // pixels, an eighth of 64 x 64 = 4096; seven rows are 448 and stay below.
        const LayerPtr opaque(Show({Fill({8, 0, 72, c.opaqueHeight}, kBlue)}, {}, 120));
        const LayerPtr over(Show({Fill({0, 8, 8, 16}, kHalfBlue)}, {}, 130));
        // The counters start from zero here, so that they tell of this one frame.
        m_counting->batches = m_counting->unblended = 0;
        if (c.held)
            m_device->BeginScreenDraws(m_target);
        const gfx::Image drawn = Render(kBackground);
        // This is called in each case, whether or not screen draws were begun.
        m_device->EndScreenDraws();
        // Drawn blended, the three fills share one state and make one batch. Drawn unblended, the
        // middle one differs from both neighbours, so three batches are begun.
        EXPECT_EQ(m_counting->batches, c.batches) << c.opaqueHeight;
        EXPECT_EQ(m_counting->unblended, c.unblended) << c.opaqueHeight;
        // Blended or not, the opaque piece comes out as it is.
        EXPECT_EQ(drawn.At(12, 4), kBlue);
        EXPECT_TRUE(IsNearColor(drawn.At(4, 4), 0xFF807F00, 1)) << std::hex << drawn.At(4, 4);
        EXPECT_TRUE(IsNearColor(drawn.At(4, 12), 0xFF007F80, 1)) << std::hex << drawn.At(4, 12);
    }
}

TEST_F(LayerDrawing, AHookPaintsBetweenTwoPriorities) {
    Show({Span(8, 16, kBlue)}, {}, 120);
    Show({Span(0, 16, kRed)}, {}, 121);
    // The hook is called before the layers of a level. At 120 the red of level 121 is already
    // there and the blue is still to come, so green covers red from 4 and is covered by blue from
    // 8.
    DrawHook hook = AddDrawCallback(DrawList::PreLevel, kMainScreenGroup, [&](int level) {
        if (level != 120)
            return;
        qz2d::GetRenderContext().BindTexture(qz2d::GetRenderContext().GetWhiteTexture(), gfx::Filter::Point,
                                             gfx::Filter::Point);
        DrawRect({4, 0, 12, kSize}, kGreen);
    });
    EXPECT_EQ(Row(), "rrrrggggbbbbbbbb");
    // Assigning an empty hook ends the registration, and the next frame is drawn without the
    // green.
    hook = {};
    EXPECT_EQ(Row(), "rrrrrrrrbbbbbbbb");
}

TEST_F(LayerDrawing, EveryLevelOfTheDrawnGroupIsPassedOnce) {
    // A layer at 150 and one with a priority far beyond the range add no level and repeat none:
    // the calls expected below are the plain run from 200 to 0.
    Show({}, {}, 150)->SetGroup(kSubScreenGroup);
    Show({}, {}, 0xFFFFFFFF)->SetGroup(kSubScreenGroup);
    std::vector<std::pair<DrawList, int>> calls, expected{{DrawList::Group, -1}};
    std::vector<DrawHook> hooks;
    // The hooks are added in the reverse of the order in which they should be called, so a right
    // order cannot come from the order of registration. The lambda copies list because the loop
    // variable is gone when it runs.
    for (const DrawList list : {DrawList::End, DrawList::PostLevel, DrawList::PreLevel, DrawList::Group})
        hooks.push_back(
            AddDrawCallback(list, kSubScreenGroup, [&, list](int level) { calls.emplace_back(list, level); }));
    for (int level = 200; level >= 0; --level)
        expected.insert(expected.end(), {{DrawList::PreLevel, level}, {DrawList::PostLevel, level}});
    expected.emplace_back(DrawList::End, -1);
    // A callback with flags is called only at the levels whose flag is set.
    LevelFlags levels{};
    levels[150] = levels[0] = true;
    std::vector<int> flagged;
    hooks.push_back(AddPostLevelCallback(
        kSubScreenGroup, [&](int level) { flagged.push_back(level); }, &levels));

    // The hooks belong to the sub screen's group, so drawing the main one first must add no calls.
    Render(gfx::kBlack, kMainScreenGroup);
    Render(gfx::kBlack, kSubScreenGroup);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(flagged, (std::vector{150, 0}));
}

TEST_F(LayerDrawing, PrimitivesTakeTheirPlaceAmongTheLayers) {
    // The count is compared again after the scope: it is higher while the primitives live and must
    // return to this value once they are destroyed.
    const auto bytesBefore = Memory::GetAllocator().GetStats().bytesInUse;
    {
        const LayerPtr gray = ShowColor(gfx::kBlack);
        gray->SetEffectId(EffectId::Gray);
        // Priority 10 is drawn after the primitives at 20, so this red lies over the green box at
        // pixels 4 and 5.
        Show({Span(4, 6, kRed)}, {}, 10);
        CBoxFillPrim boxes;
        boxes.Create(20, 1);
        boxes.AddBox(2, 0, 6, kSize, MakeColorFromARGB(kGreen));
        // There is room for one box, so this second one is refused and logged, and the first is
        // kept.
        boxes.AddBox(0, 0, 9, 9, {});
        EXPECT_EQ(m_log.Count("BoxFillPrimの登録可能数を超えています。"), 1);
        // The green box is not seen yet, because boxes that were added show up with Commit.
        EXPECT_EQ(Row(), "....rr..........");
        boxes.Commit();

        CTexturePrim quads;
        quads.Create(20, 1);
        CTexturePrim::Quad& quad = quads.Quads()[0];
        quad = {.flags = quad.kDraw, .texture = gfx::Texture::FromImage({1, 1, kBlue})};
        quad.vertices.fill({.color = gfx::kWhite});
        // Four corners of x, y and z: the quad runs from 10 to 12 across the row.
        quads.SetQuad(0, std::array<float, 12>{10, 0, 0, 12, 0, 0, 10, 9, 0, 12, 9, 0});
        EXPECT_EQ(Row(), "..ggrrgg..bb....");
        // A quad is shown in one frame and must be set again for the next, whereas the committed
        // boxes stay.
        EXPECT_EQ(Row(), "..ggrrgg........");

        CBoxPrim outlines;
        outlines.Create(0, 1);
        outlines.AddBox(10, 4, 4, 4, {1, 0.5f, 1.5f, 1});
        outlines.Commit();
        // The first pixel lies on the top edge of the box and the second inside it, which an
        // outline leaves empty. Braces are evaluated left to right, so the frame is rendered
        // before Pixel is called.
        EXPECT_THAT((std::array{Render().At(12, 4), Pixel(12, 6)}), ElementsAre(0xFFFF7F7E, gfx::kBlack));
        EXPECT_GT(Memory::GetAllocator().GetStats().bytesInUse, bytesBefore);
    }
    EXPECT_EQ(Memory::GetAllocator().GetStats().bytesInUse, bytesBefore);
}

TEST_F(LayerDrawing, ALayerDrawnIntoATextureCanBeShownByAnother) {
    CLayerBase* offScreen = Show({Span(1, 3, kGreen)});
    offScreen->SetGroup(1);
    CRenderTargetTexture target;
    ASSERT_TRUE(target.Create(4, 2));
    // Begin and End bracket the drawing into the texture, and End must put back the target that
    // was bound before, as the check below them shows.
    target.Begin();
    offScreen->Render();
    target.End();
    EXPECT_EQ(m_device->GetRenderTarget(0).texture, m_target);

    const int id = GetGameTextureTable().Register(target.GetTexture());
    // The clip sits at x = 8, so the green from 1 to 2 in the texture appears at 9 and 10.
    Show({test::Named("slot", {}, 8)})->SetTextureOfClips("slot", GetGameTextureBitmapInfo(id));
    EXPECT_EQ(Row(), ".........gg.....");
    GetGameTextureTable().Unregister(id);
}

TEST_F(LayerDrawing, HalfTransparentLayersShownThroughATextureLookAsTheyDoDrawnDirectly) {
    // Red and blue at half coverage, overlapping in the middle, over a grey that shows through.
    constexpr gfx::Color kHalfRed = 0x80FF0000, kHalfBlue = 0x800000FF, kGrey = 0xFF606060;
    const std::vector<Placement> layers{Span(0, 10, kHalfRed), Span(6, 16, kHalfBlue)};
    CLayerBase* direct = Show(layers);
    const gfx::Image drawn = Render(kGrey);
    direct->SetVisible(false);

    CLayerBase* offScreen = Show(layers);
    offScreen->SetGroup(1);
    CRenderTargetTexture target;
    ASSERT_TRUE(target.Create(kSize, kSize));
    target.Begin();
    // The texture starts out transparent, so what it holds afterwards is the two layers and their
    // coverage, without a ground of its own.
    m_device->Clear({.color = gfx::kTransparent});
    offScreen->Render();
    target.End();
    const int id = GetGameTextureTable().Register(target.GetTexture());
    Show({test::Named("slot")})->SetTextureOfClips("slot", GetGameTextureBitmapInfo(id));
    const gfx::Image shown = Render(kGrey);
    GetGameTextureTable().Unregister(id);

    // Pixel 0 lies in the red alone, 8 in the overlap and 12 in the blue alone. The grey shows
    // through the texture by its alpha, so the overlap fits only if both coverages were joined
    // there.
    for (const int x : {0, 8, 12})
        EXPECT_TRUE(IsNearColor(shown.At(x, 0), drawn.At(x, 0))) << "at " << x;
}

TEST_F(LayerDrawing, WhileTheScreenIsNotDrawnOnlyTheLayersThatWouldReachItAreLeftOut) {
    // The target becomes the main screen's, as in the game.
    const auto window = display::Window::Create({display::Screen::Main, "main", kSize, kSize}, nullptr);
    const gfx::SwapChainPtr chain = m_device->CreateSwapChain(*window, kSize, kSize, true);
    m_device->StretchRect(m_target, std::nullopt, chain->BackBuffer(), std::nullopt, gfx::Filter::Linear);
    Show({Span(0, 12, kRed)}, {}, 120);
    Show({Span(0, 4, kGreen)}, {}, 110);
    CPriorityRangeRenderTarget captured;
    // The range takes in the red layer at 120 and not the green one at 110.
    ASSERT_TRUE(captured.Create(kSize, kSize, 120, 121, false, false, gfx::kTransparent));
    const auto quadsOfAFrame = [&] {
        // The first EndFrame closes off whatever was counted before, so the record read at the end
        // holds this one frame. Two triangles make a quad.
        qz2d::GetRenderStats().EndFrame();
        Render();
        qz2d::GetRenderStats().EndFrame();
        return qz2d::GetRenderStats().Previous().primitives / 2;
    };

    gfx::SetScreenDrawing(false);
    // The one quad is the red layer, drawn into the captured texture; the green one would have
    // gone to the screen.
    EXPECT_EQ(quadsOfAFrame(), 1u);
    EXPECT_EQ(m_device->ReadBack(captured.GetTexture()).At(0, 0), kRed);
    // The switch is global, so it is turned on again here for the tests that follow too.
    gfx::SetScreenDrawing(true);
    EXPECT_EQ(quadsOfAFrame(), 2u);
    EXPECT_EQ(Row(), "gggg............");
}

TEST_F(LayerDrawing, StreamsOfAnyLengthAreDrawnWhole) {
    // A colour of which a float number would lose the low bits.
    constexpr gfx::Color kColor = 0xFF010203;
    const auto draw = [&](int vertices, vem::PrimitiveKind kind) {
        std::vector<float> stream;
        // Vertices alternate between the top and the foot while x grows with each pair, up to 4999
        // x 16 / 4999 = 16, so the strip covers the target in thin slices. The colour travels as
        // the bits of a float.
        for (int i = 0; i < vertices; ++i)
            stream.insert(stream.end(), {9, 9, std::bit_cast<float>(kColor), i / 2 * 16.0f / 4999, i % 2 * 16.0f});
        Render();
        qz2d::GetRenderContext().SetTextureAndEffect(0, nullptr);
        qz2d::GetRenderContext().SetColorConstants(vem::kWhite);
        qz2d::GetRenderContext().DrawPrimitives(stream.data(), vertices,
                                                vem::kVertexSecondTexture | vem::kVertexColor | vem::kVertexXy, kind);
        qz2d::GetRenderStats().EndFrame();
        return qz2d::GetRenderStats().Previous();
    };
    const CRenderStats::Record strip = draw(10000, vem::PrimitiveKind::TriangleStrip);
    EXPECT_EQ(Picture(), gfx::Image(kSize, kSize, kColor));
    // A strip of n vertices has n - 2 triangles. A list of 10000 makes 3333 and drops the vertex
    // left over, and a fan of one vertex draws nothing.
    EXPECT_EQ(strip.primitives, 9998u);
    EXPECT_NEAR(strip.area, kSize * kSize, 3);
    EXPECT_EQ(draw(10000, vem::PrimitiveKind::Triangles).primitives, 3333u);
    EXPECT_EQ(draw(1, vem::PrimitiveKind::TriangleFan).drawCalls, 0u);
}

TEST_F(LayerDrawing, TrianglesThatReachNoPixelOfTheTargetAreLeftOut) {
    // The second texture's coordinates, the colour and the position.
    constexpr std::size_t kFloatsPerVertex = 5;
    const auto draw = [&](float left, float top, float right, float bottom) {
        std::vector<float> stream;
        for (const auto& [x, y] :
             {std::pair{left, top}, {right, top}, {left, bottom}, {left, bottom}, {right, top}, {right, bottom}})
            stream.insert(stream.end(), {0, 0, std::bit_cast<float>(kBlue), x, y});
        Render();
        qz2d::GetRenderContext().SetTextureAndEffect(0, nullptr);
        qz2d::GetRenderContext().SetColorConstants(vem::kWhite);
        qz2d::GetRenderContext().DrawPrimitives(stream.data(), static_cast<int>(stream.size() / kFloatsPerVertex),
                                                vem::kVertexSecondTexture | vem::kVertexColor | vem::kVertexXy,
                                                vem::PrimitiveKind::Triangles);
        qz2d::GetRenderStats().EndFrame();
        return qz2d::GetRenderStats().Previous().drawCalls;
    };
    constexpr auto kEdge = static_cast<float>(kSize);
    const struct {
        const char* what;
        float left, top, right, bottom;
        std::uint32_t drawCalls;
        gfx::Color lastPixel;
    } cases[] = {
        {"past the right edge", kEdge + 1, 0, kEdge + 9, kEdge, 0, gfx::kBlack},
        {"above the top", 0, -9, kEdge, -1, 0, gfx::kBlack},
        {"far to the left and below", -99, kEdge + 1, -50, kEdge + 40, 0, gfx::kBlack},
        {"over the last column", kEdge - 1, 0, kEdge + 9, kEdge, 1, kBlue},
        {"from the top left outside to the middle", -9, -9, kEdge / 2, kEdge / 2, 1, gfx::kBlack},
    };
    // A quad that misses the target must cost no draw call, while one that reaches even the last
    // column must be drawn whole.
    for (const auto& c : cases) {
        EXPECT_EQ(draw(c.left, c.top, c.right, c.bottom), c.drawCalls) << c.what;
        const gfx::Image drawn = Picture();
        EXPECT_EQ(drawn.At(kSize - 1, kSize - 1), c.lastPixel) << c.what;
        // Only the last case is drawn and also begins left of the target, so it alone colours the
        // first pixel.
        EXPECT_EQ(drawn.At(0, 0), c.drawCalls == 1 && c.left < 0 ? kBlue : gfx::kBlack) << c.what;
    }
}

TEST_F(LayerDrawing, AFrameCountsItsLayersAndTheVisibleOnes) {
    qz2d::GetRenderStats().EndFrame();
    // The layers are compared as differences from this record, so whatever stood before the test
    // does not matter. They are counted although nothing is rendered.
    const CRenderStats::Record before = qz2d::GetRenderStats().Previous();
    Show({Span(0, 4, kRed)});
    Show({Span(4, 8, kGreen)})->SetVisible(false);
    Show({Span(8, 12, kBlue)});
    qz2d::GetRenderStats().EndFrame();
    const CRenderStats::Record after = qz2d::GetRenderStats().Previous();
    EXPECT_EQ(after.layers, before.layers + 3);
    EXPECT_EQ(after.visibleLayers, before.visibleLayers + 2);
}

TEST_F(LayerDrawing, TexturesAreConvertedAndBadRequestsRefused) {
    using vem::TextureFormat;
    // An unknown format and a width of zero both give a negative id, and the table stays empty.
    EXPECT_LT(CTexture::create_texture(static_cast<TextureFormat>(99), 2, 1), 0);
    EXPECT_LT(CTexture::create_texture(TextureFormat::Rgba, 0, 1), 0);
    EXPECT_EQ(GetPlayerTextureTable().Count(), 0);

    const int id = CTexture::create_texture(TextureFormat::Rgba, 3, 1);
    // The same bytes are read in three ways: as Rgba the first four are red, as Argb they are
    // blue, and as Rgb from the third byte on they are green.
    const std::uint8_t bytes[] = {0xFF, 0, 0, 0xFF, 0, 0, 0, 0};
    CTexture::set_texture_image(id, TextureFormat::Rgba, 0, 0, 1, 1, bytes);
    CTexture::set_texture_image(id, TextureFormat::Argb, 1, 0, 1, 1, bytes);
    CTexture::set_texture_image(id, TextureFormat::Rgb, 2, 0, 1, 1, bytes + 2);
    // Two pixels from x = 2 would pass the width of 3. The write is refused as a whole, so pixel 2
    // stays green.
    CTexture::set_texture_image(id, TextureFormat::Rgba, 2, 0, 2, 1, bytes);
    EXPECT_TRUE(m_log.Contains("does not fit"));
    Show({test::Named("slot")})->SetTextureOfClips("slot", {id, 3, 1, 0, 1, 0, 1});
    EXPECT_EQ(Row(), "rbg.............");
    CTexture::delete_texture(id);
}

TEST_F(LayerDrawing, ALayersStateDrawnOnceLeavesTheTargetTheStateAndTheNextFrameAsTheyWere) {
    const LayerPtr layer = ShowColor(0x99CC6633);
    const gfx::Image drawn = Render(0xFF6496C8);
    CDirectX& context = qz2d::GetRenderContext();
    gfx::Device& device = context.GetDevice();
    // Composed alpha and the subtracting blend are set beforehand so that a mere reset to the
    // usual state would not pass for putting back what was found.
    context.ComposeAlpha(true);
    context.SetRenderState(kBlendSubtract);
    const gfx::DepthStencilPtr depthStencil = device.GetDepthStencil();
    // This is a copy, so it keeps the values from before the call. The fields are compared one by
    // one so that a failure names what was left changed.
    const gfx::RenderState state = device.State();
    const gfx::Surface target = device.GetRenderTarget(0);
    const gfx::Image shown = device.ReadBack(target);
    DrawLayerStateOnce(context);
    EXPECT_EQ(device.GetRenderTarget(0), target);
    EXPECT_EQ(device.GetDepthStencil(), depthStencil);
    EXPECT_EQ(device.ReadBack(target), shown) << "drawn into the target it found";
    EXPECT_EQ(device.State().blend, state.blend);
    EXPECT_EQ(device.State().stencil, state.stencil) << "its mask's stencil left on";
    EXPECT_EQ(device.State().colorWriteMask, state.colorWriteMask);
    EXPECT_EQ(device.State().combine, state.combine) << "its plain read's left on";
    EXPECT_EQ(device.State().textures, state.textures);
    EXPECT_EQ(device.State().pixelShader, state.pixelShader);
    EXPECT_EQ(device.State().pixelConstants, state.pixelConstants) << "its added colour left on";
    EXPECT_EQ(device.State().viewport, state.viewport);
    EXPECT_EQ(device.State().scissor, state.scissor);
    EXPECT_EQ(context.GetBlendNumber(), kBlendSubtract) << "drawn with each blend, it keeps the one it found";
    EXPECT_TRUE(context.ComposesAlpha());
    context.ComposeAlpha(false);
    context.SetRenderState(kBlendNormal);
    // The same layer drawn again must give the first picture, which shows that nothing stayed
    // behind in the engine either.
    EXPECT_EQ(Render(0xFF6496C8), drawn);
}

TEST(TextureIdTable, HandsOutIdsInTurn) {
    // Ids run from 1024 to 2047. The two textures take 1024 and 1025, and although 1024 is freed,
    // the next id is 1026.
    CTextureIdTable table(1024);
    const gfx::TexturePtr texture = gfx::Texture::Create({1, 1});
    table.Register(texture);
    table.Register(texture);
    table.Unregister(1024);
    EXPECT_EQ(table.Register(texture), 1026);
    // These 1021 take 1027 to 2047. The search then starts over and finds the freed 1024, after
    // which the table is full and answers -1.
    for (int i = 0; i < 1021; ++i)
        table.Register(texture);
    EXPECT_EQ(table.Register(texture), 1024);
    EXPECT_EQ(table.Register(texture), -1);
    EXPECT_FALSE(table.Find(2048));
}

}  // namespace
