/*
 * Asks a ScreenCover how far a shown image hides the screen, then renders the stage to see whether
 * the answer holds. The fixture shows a panel with a soft top and a translucent left column, and
 * keeps its layer alive so that a test can go on to render, hide or release it. The answer is a
 * row: the picture hides the screen from there down to the foot, and an answer equal to the
 * screen's height means that it hides nothing.
 */
#include "game/view/field/screen_cover.h"

#include <gtest/gtest.h>

#include "qz2d/layers/layer_utility.h"
#include "tests/support/layer_stage.h"

namespace {

using namespace vem::format;

constexpr int kWidth = 128, kHeight = 256;
// Wider than the screen by 32, so a panel at x = -16 spans -16 to 144 and its translucent left
// column falls off the screen.
constexpr int kSide = 160;
/// The picture fades in over its top rows, and its left column is translucent.
constexpr int kSoftRows = 20;
// The first opaque row of a panel whose top is at row 120, so 140.
constexpr int kOpaqueFrom = 120 + kSoftRows;

class ScreenCoverTest : public test::LayerStage {
protected:
    void SetUp() override {
        LayerStage::SetUp();
        // The stage takes the size that HiddenFrom passes on, so its answer and the rendered rows
        // count alike.
        Resize(kWidth, kHeight);
    }

    static gfx::Image Panel() {
        gfx::Image panel = test::PatternImage(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The soft rows go from alpha 0 to 12 * 19 = 228, so none of them is opaque.
                const int alpha = y < kSoftRows ? 12 * y : x == 0 ? 0x80 : 0xFF;
                panel.At(x, y) = (panel.At(x, y) & ~gfx::kBlack) | static_cast<gfx::Color>(alpha) << 24;
            }
        }
        return panel;
    }

    /// Shows the panel under that pose, with its top left corner at (x, y) unless it is turned or scaled.
    int HiddenFrom(Placement pose) {
        test::TestPackage package;
        pose.content = Content::Image;
        pose.index = package.AddImage("", Panel()).index;
        // The layer outlives this call, which the renders in the tests depend on.
        m_layer.reset(Show({test::Named("panel", pose)}, package));
        Game::ScreenCover cover;
        cover.Follow(test::FindShownClip("shown", "panel").Id());
        return cover.HiddenFrom(kWidth, kHeight);
    }

    QZ2D::LayerPtr m_layer;
};

Placement At(float x, float y, float radians = 0, float scale = 1) {
    Placement placement;
    placement.pose[Channel::X] = x;
    placement.pose[Channel::Y] = y;
    placement.pose[Channel::Rotation] = radians;
    placement.pose[Channel::ScaleX] = placement.pose[Channel::ScaleY] = scale;
    return placement;
}

TEST_F(ScreenCoverTest, HidesOnlyRowsThatThePanelDrawsOverWhole) {
    // The same place as the upright case, which hides, so only the alpha or the blending can
    // change the answer.
    Placement translucent = At(-16, 120), added = translucent, hidden = translucent;
    translucent.pose[Channel::Alpha] = 0.5f;
    added.blend = Blend::Add;
    const struct {
        const char* name;
        Placement pose;
        bool hides;
    } cases[] = {
        {"upright", At(-16, 120), true},
        {"moved by parts of a pixel", At(-16.3f, 120.6f), true},
        {"turned and scaled", At(-40.5f, 100.25f, 0.07f, 1.4f), true},
        {"magnified, so that a smooth filter reaches pixels further", At(-16.5f, 40.3f, 0, 3), true},
        {"short of a side", At(8, 120), false},
        {"short of the foot", At(-16, 90), false},
        {"translucent", translucent, false},
        {"added", added, false},
        {"turned too far", At(-16, 120, 0.5f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int hiddenFrom = HiddenFrom(c.pose);
        if (!c.hides) {
            EXPECT_EQ(hiddenFrom, kHeight);
            continue;
        }
        // An upright panel at its own size cannot hide a row above its first opaque one.
        EXPECT_GE(hiddenFrom,
                  c.pose.pose[Channel::Rotation] == 0 && c.pose.pose[Channel::ScaleY] == 1 ? kOpaqueFrom : 0);
        // At least 65 rows must be hidden, so the comparison below has rows to look at.
        EXPECT_LT(hiddenFrom, kHeight - 64);
        // What lies under the rows it hides does not show: they come out the same over any background.
        const gfx::Image overBlack = Render(gfx::kBlack), overWhite = Render(gfx::kWhite);
        for (int y = hiddenFrom; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(overBlack.At(x, y), overWhite.At(x, y)) << x << "," << y;
        }
    }
}

TEST_F(ScreenCoverTest, AHiddenOrForgottenPanelHidesNothing) {
    EXPECT_LT(HiddenFrom(At(-16, 120)), kHeight);
    Game::ScreenCover cover;
    EXPECT_EQ(cover.HiddenFrom(kWidth, kHeight), kHeight);

    cover.Follow(test::FindShownClip("shown", "panel").Id());
    ASSERT_LT(cover.HiddenFrom(kWidth, kHeight), kHeight);
    GraphicUtility::SetClipVisible(m_layer.get(), "panel", false);
    // The cover is not told of the change: it looks at the clip again when asked.
    EXPECT_EQ(cover.HiddenFrom(kWidth, kHeight), kHeight);
    m_layer.reset();
    EXPECT_EQ(cover.HiddenFrom(kWidth, kHeight), kHeight);
}

}  // namespace
