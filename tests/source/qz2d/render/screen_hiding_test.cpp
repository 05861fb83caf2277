#include <gtest/gtest.h>

#include "host/vem/vem.h"
#include "qz2d/capture/priority_range_target.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/render/render_stats.h"
#include "tests/support/layer_stage.h"

namespace {

using namespace vem::format;

constexpr QZ2D::Priority kUnder = 100, kOver = 90, kBetween = 95, kInFront = 80;

Placement At(float x, float y, float scale = 1) {
    Placement placement;
    placement.pose[Channel::X] = x;
    placement.pose[Channel::Y] = y;
    placement.pose[Channel::ScaleX] = placement.pose[Channel::ScaleY] = scale;
    return placement;
}

class ScreenHiding : public test::LayerStage {
protected:
    static constexpr vem::Rect kScreen = {0, 0, kSize, kSize};

    /// A layer of one picture under the cover, which shows wherever the cover lets it through.
    void ShowUnder() {
        test::TestPackage package;
        Placement placement = package.AddImage("", test::PatternImage(kSize, kSize));
        placement.pose = At(0, 0).pose;
        m_under.reset(Show({placement}, package, kUnder));
    }

    /// The cover: a picture of the screen's size, opaque but for a texel where `translucent` says, placed at `at`.
    void ShowCover(Placement at, bool translucent = false, bool marked = true) {
        test::TestPackage package;
        gfx::Image picture = test::PatternImage(kSize, kSize);
        if (translucent)
            picture.At(kSize - 1, kSize / 2) &= 0x80FFFFFF;
        Placement placement = package.AddImage("", picture);
        placement.pose = at.pose;
        m_cover.reset(Show({placement}, package, kOver));
        if (marked)
            vem_layer_set_flags(m_cover->Handle(), vem::kLayerMayHideScreen, vem::kLayerMayHideScreen);
    }

    /// The picture drawn for the screen, and how many draws it took.
    std::pair<gfx::Image, std::uint32_t> RenderScreen(gfx::Color background) {
        qz2d::GetRenderStats().Clear();
        m_device->Clear({background, 1.0f, 0});
        vem_render(vem::RenderScope::Group, QZ2D::kMainScreenGroup, kScreen);
        return {Picture(), qz2d::GetRenderStats().Current().drawCalls};
    }

    QZ2D::LayerPtr m_under, m_cover;
};

TEST_F(ScreenHiding, AMarkedPictureOpaqueOverTheWholeScreenLeavesOutTheLayersUnderIt) {
    Placement translucentTint = At(0, 0);
    translucentTint.pose[Channel::Alpha] = 0.5f;
    const struct {
        const char* name;
        Placement at;
        bool translucent;
        bool marked;
        bool hides;
        /// The rows under the translucent texel are opaque, so they are drawn apart.
        std::uint32_t coverDraws = 1;
    } cases[] = {
        {"texel for pixel", At(0, 0), false, true, true},
        {"moved by whole pixels, short of two sides", At(-2, -3), false, true, false},
        {"moved by part of a pixel", At(0.5f, 0), false, true, false},
        {"short of a side", At(1, 0), false, true, false},
        {"magnified", At(-4, -4, 1.5f), false, true, false},
        {"one texel translucent", At(0, 0), true, true, false, 2},
        {"translucent as a whole", translucentTint, false, true, false},
        {"not marked", At(0, 0), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowUnder();
        ShowCover(c.at, c.translucent, c.marked);
        const auto [overBlack, draws] = RenderScreen(gfx::kBlack);
        m_cover->SetVisible(false);
        const std::uint32_t drawsUncovered = RenderScreen(gfx::kBlack).second;
        m_cover->SetVisible(true);
        // The layer under it takes a draw of its own, which is left out exactly when nothing of it would show.
        EXPECT_EQ(draws, c.hides ? 1u : 1u + c.coverDraws);
        EXPECT_EQ(drawsUncovered, 1u);
        if (c.hides) {
            EXPECT_TRUE(test::IsNearImage(overBlack, RenderScreen(gfx::kWhite).first, 0));
        }
    }
}

TEST_F(ScreenHiding, WhatTheGameDrawsUnderTheCoverIsLeftOutAndWhatItDrawsElsewhereIsNot) {
    ShowUnder();
    ShowCover(At(0, 0));
    const gfx::Image covered = RenderScreen(gfx::kBlack).first;
    const gfx::TexturePtr capture = gfx::Texture::CreateRenderTarget(kSize, kSize);
    ASSERT_TRUE(capture);
    constexpr gfx::Color kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
    bool droppedUnder = false, droppedInCapture = true;
    const auto draw = [&](int level) {
        if (level == static_cast<int>(kBetween)) {
            droppedUnder = m_device->DropsDraws();
            m_device->Clear({.color = kRed});
            const gfx::StateGuard saved(*m_device);
            m_device->SetRenderTarget(0, capture);
            droppedInCapture = m_device->DropsDraws();
            m_device->Clear({.color = kBlue});
        }
    };
    {
        const QZ2D::DrawHook hook = QZ2D::AddPostLevelCallback(QZ2D::kMainScreenGroup, draw);
        EXPECT_TRUE(test::IsNearImage(RenderScreen(gfx::kBlack).first, covered, 0));
    }
    EXPECT_TRUE(droppedUnder);
    EXPECT_FALSE(droppedInCapture);
    EXPECT_EQ(m_device->ReadBack(capture).At(0, 0), kBlue);

    // Once the cover is drawn, the target takes draws again: in front of it, and in the next frame.
    const QZ2D::DrawHook front = QZ2D::AddPostLevelCallback(QZ2D::kMainScreenGroup, [&](int level) {
        if (level == static_cast<int>(kInFront))
            m_device->Clear({.color = kRed});
    });
    EXPECT_EQ(RenderScreen(gfx::kBlack).first.At(kSize / 2, kSize / 2), kRed);
    m_device->Clear({.color = kBlue});
    EXPECT_EQ(Pixel(), kBlue);
}

TEST_F(ScreenHiding, ALayerUnderTheCoverIsDrawnIntoACaptureOfItsPriority) {
    ShowUnder();
    ShowCover(At(0, 0));
    const gfx::Image covered = RenderScreen(gfx::kBlack).first;
    // As a picture that is shown in front of the cover takes the layers of its priorities.
    CPriorityRangeRenderTarget capture;
    ASSERT_TRUE(capture.Create(kSize, kSize, kUnder, kUnder + 1, false, false, gfx::kTransparent));
    const auto [screen, draws] = RenderScreen(gfx::kBlack);
    EXPECT_TRUE(test::IsNearImage(screen, covered, 0));
    EXPECT_EQ(draws, 2u);
    EXPECT_TRUE(test::IsNearImage(m_device->ReadBack({capture.GetTexture(), 0}), test::PatternImage(kSize, kSize), 0));
}

}  // namespace
