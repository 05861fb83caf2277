#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/gfx/storage.h"
#include "platform/text/sjis.h"
#include "qz2d/capture/priority_range_target.h"
#include "scene/developer/engine/camera_preview_test.h"
#include "scene/developer/engine/capture_pages.h"
#include "scene/developer/engine/coin_consume_test.h"
#include "tests/support/holding_preload_queue.h"
#include "tests/support/layer_stage.h"

namespace {

using namespace DustmereTest;

TEST(EnginePages, TheParticleBurstGrowsWithTheKeysHeld) {
    EXPECT_EQ(ParticleEmitterTest::BurstSize(0), 5);
    EXPECT_EQ(ParticleEmitterTest::BurstSize(2), 25);
    EXPECT_EQ(ParticleEmitterTest::BurstSize(4), 45);
}

TEST(EnginePages, TheBufferedQuadRestsUnturnedAtItsPlaceUntilAKeyMovesIt) {
    const auto none = [](std::uint32_t) { return false; };
    const auto all = [](std::uint32_t) { return true; };
    const VemRenderBufferTest::Transform rest = VemRenderBufferTest::TransformAt(450, none);
    EXPECT_EQ(rest.scale.x, 1);
    EXPECT_EQ(rest.scale.z, 1);
    EXPECT_EQ(rest.angles.y, 0);
    EXPECT_EQ(rest.translation.x, 100);
    EXPECT_EQ(rest.translation.y, -5);
    EXPECT_LT(rest.translation.z, 0);
    EXPECT_GE(rest.translation.z, -1);

    const VemRenderBufferTest::Transform moved = VemRenderBufferTest::TransformAt(450, all);
    EXPECT_EQ(moved.translation.x, 100 + 150);
    EXPECT_EQ(moved.translation.y, 150);
    EXPECT_EQ(moved.angles.x, 900 % 360);
    EXPECT_EQ(moved.scale.y, 450 / 60 % 3);
    EXPECT_LE(moved.translation.z, 1);
}

TEST(EnginePages, CameraEditsStayInTheirRangeAndNeedAProperty) {
    using media::PictureProperty;
    const std::vector<IO::SupportedCameraProperty> properties = {
        {PictureProperty::Brightness, "brightness", -10, 10, 2, false, {0, false}},
        {PictureProperty::WhiteBalance, "white balance", 0, 100, 5, true, {50, true}},
    };
    int selection = 0;
    IO::CameraSettings settings = {{PictureProperty::Brightness, {8, false}}};
    settings = SimpleCameraPreviewTest::ApplyEdit(properties, settings, selection, {.step = 3});
    EXPECT_EQ(settings[PictureProperty::Brightness].value, 10);
    settings = SimpleCameraPreviewTest::ApplyEdit(properties, settings, selection, {.toggle = true});
    EXPECT_FALSE(settings[PictureProperty::Brightness].automatic);

    // A fast turn to the left still lands on a property.
    settings = SimpleCameraPreviewTest::ApplyEdit(properties, settings, selection, {.select = -7, .toggle = true});
    EXPECT_EQ(selection, 1);
    EXPECT_FALSE(settings[PictureProperty::WhiteBalance].automatic);
    settings = SimpleCameraPreviewTest::ApplyEdit(properties, settings, selection, {.toggle = true});
    EXPECT_TRUE(settings[PictureProperty::WhiteBalance].automatic);

    // Without a camera's properties nothing is edited and the selection stays.
    int none = 0;
    const IO::CameraSettings untouched = SimpleCameraPreviewTest::ApplyEdit({}, settings, none, {-3, 4, true});
    EXPECT_EQ(untouched, settings);
    EXPECT_EQ(none, 0);
}

TEST(EnginePages, ATopUpAddsAHundredUpToTheLimit) {
    const struct {
        int limit, extra, amount;
    } cases[] = {{1000, 0, 100},  {1000, 950, 1000}, {50, 0, 50},     {1000, -200, 0},       {1000, -60, 40},
                 {300, 150, 250}, {200, 150, 200},   {1000, -150, 0}, {100000, 90000, 65535}};
    for (const auto& c : cases)
        EXPECT_EQ(CoinConsumeTest::SupplyAmount(c.limit, c.extra), c.amount) << c.limit << " " << c.extra;
}

TEST(EnginePages, APaymentsEndIsLoggedByItsResult) {
    const struct {
        std::uint32_t result;
        const char* text;
    } cases[] = {{0, ""},
                 {1, ""},
                 {2, "消費成功。"_sjis},
                 {3, "残高不足。"_sjis},
                 {4, "メンテ中"_sjis},
                 {5, "キャンセル"_sjis},
                 {6, "エラー"_sjis},
                 {7, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(CoinConsumeTest::ResultText(static_cast<PayResult>(c.result)), c.text) << c.result;
}

class EnginePagesDrawn : public test::LayerStage {
protected:
    EnginePagesDrawn() : LayerStage(test::Sandbox::Data::Built) {}
};

// The storage that the priority mask's page offers ahead is the one that its mask takes as the page opens, and the
// page lets it go as it closes: none is left prepared for a later target.
TEST_F(EnginePagesDrawn, ThePriorityMasksPageTakesTheStorageOfferedAheadForItsMask) {
    test::HoldingPreloadQueue queue;
    gfx::SetPreloadQueue(&queue);
    PriorityRangeMaskTest::PrepareMask();
    gfx::SetPreloadQueue(nullptr);
    ASSERT_EQ(queue.held.size(), 1u);
    const gfx::TexturePtr offered = queue.held.front();
    {
        PriorityRangeMaskTest page;
        page.Init();
        // What no target took would be held by the prepared storage, which this lets go.
        CPriorityRangeRenderTarget::DropPreparedTextures();
        EXPECT_GT(offered.use_count(), 2) << "held by the page beyond the queue and this test";
        page.Term();
    }
    EXPECT_EQ(offered.use_count(), 2);
}

// The render buffer page's buffer takes the storage and the depth and stencil that the page offers ahead: the frame
// that opens the page, which captures into the buffer at once, makes neither.
TEST_F(EnginePagesDrawn, TheRenderBufferPageTakesTheStorageOfferedAheadForItsBuffer) {
    test::HoldingPreloadQueue queue;
    gfx::SetPreloadQueue(&queue);
    VemRenderBufferTest::PrepareBuffer();
    ASSERT_EQ(queue.held.size(), 1u);
    ASSERT_EQ(queue.heldSurfaces.size(), 1u);
    const gfx::TexturePtr offered = queue.held.front();
    const gfx::DepthStencilPtr offeredSurface = queue.heldSurfaces.front();
    {
        VemRenderBufferTest page;
        page.Init();
        CPriorityRangeRenderTarget::DropPreparedTextures();
        EXPECT_GT(offered.use_count(), 2) << "held by the page beyond the queue and this test";
        EXPECT_GT(offeredSurface.use_count(), 2);
        EXPECT_EQ(queue.heldSurfaces.size(), 1u) << "a surface taken from those prepared is not offered again";
        page.Term();
    }
    gfx::SetPreloadQueue(nullptr);
}

// The particle emitter's page, listed before the mask's, makes a buffer of the mask's shape: with storage offered for
// each, the mask's page still finds its own after the emitter's page has taken one.
TEST_F(EnginePagesDrawn, TheParticlePageTakesStorageOfItsOwnAndLeavesTheMasks) {
    test::HoldingPreloadQueue queue;
    gfx::SetPreloadQueue(&queue);
    ParticleEmitterTest::PrepareBuffer();
    PriorityRangeMaskTest::PrepareMask();
    gfx::SetPreloadQueue(nullptr);
    ASSERT_EQ(queue.held.size(), 2u);
    {
        ParticleEmitterTest particles;
        particles.Init();
        PriorityRangeMaskTest mask;
        mask.Init();
        for (const gfx::TexturePtr& offered : queue.held)
            EXPECT_GT(offered.use_count(), 2) << "each taken by one of the pages";
        mask.Term();
        particles.Term();
    }
    CPriorityRangeRenderTarget::DropPreparedTextures();
}

}  // namespace
