/*
 * Checks that layers built inside a hold neither show nor play until it is released, and that the
 * release starts them as if they had been made at that moment. The fixture loads a looping window
 * with a nested spinner, which the first two tests turn into layers before, during and after a
 * hold. The last test lists the held layers while drawing is off and looks at which textures reach
 * a preload queue.
 */
#include <gmock/gmock.h>

#include "host/gfx/capture.h"
#include "host/gfx/storage.h"
#include "host/vem/vem.h"
#include "qz2d/layers/held_layers.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/render/texture_registry.h"
#include "tests/support/holding_preload_queue.h"
#include "tests/support/layer_stage.h"

using namespace QZ2D;
using namespace vem::format;
using test::Named;

namespace {

constexpr Priority kPriority = 100;

// The window's loop, frames 4 to 9, is six frames long and the spinner has seven, so once looping
// the pair of frame numbers recurs after 42 frames. A spinner that started early or late therefore
// shows in the pair.
class HeldLayers : public test::LayerStage {
protected:
    void SetUp() override {
        LayerStage::SetUp();
        test::TestPackage package;
        const Placement spinner = package.AddSymbol({.frameCount = 7});
        package.AddSymbol({.name = "window",
                           .frameCount = 12,
                           .labels = {{"in", 0}, {"loop", 4}},
                           .actions = {{9, ActionKind::Loop, 4}},
                           .placements = {Named("spinner", spinner)}});
        m_package = Load(package);
        ASSERT_TRUE(m_package);
    }

    CLayerBase* Make() { return CreateLayer(m_package, "window", kPriority); }

    static std::pair<std::uint32_t, std::uint32_t> Frames(const CLayerBase& layer) {
        return {layer.RootClip().GetCurrentFrame(), layer.GetMovieClip("spinner")->GetCurrentFrame()};
    }

    CFileData* m_package = nullptr;
};

// A layer made frames early and held until the point at which it used to be made plays the same frames from there.
TEST_F(HeldLayers, PlayFromTheReleaseAsIfMadeThere) {
    constexpr int kEarlyFrames = 3;
    CHeldLayers hold;
    CLayerBase* early = nullptr;
    CLayerBase* stopped = nullptr;
    hold.Hold([&] {
        early = Make();
        stopped = Make();
        // A layer that the build itself stops has to stay stopped, so the release must tell it
        // from one that the hold alone keeps still.
        stopped->Stop(false);
    });
    ASSERT_TRUE(early && stopped);
    EXPECT_FALSE(early->IsShown());
    EXPECT_FALSE(early->IsPlaying());
    Advance(kEarlyFrames);

    // No advance lies between this and the release, so both layers start on frame 0 together.
    CLayerBase* onTime = Make();
    hold.Release();
    EXPECT_TRUE(hold.IsEmpty());
    EXPECT_TRUE(early->IsShown());
    EXPECT_FALSE(stopped->IsShown());
    EXPECT_FALSE(stopped->IsPlaying());
    // Twenty frames take the window past its jump twice: 0 to 9, 4 to 9, then 4 to 7.
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_EQ(Frames(*early), Frames(*onTime)) << "frame " << frame;
        Advance();
    }
    EXPECT_EQ(Frames(*stopped), std::pair(0u, 0u));
}

// Only what the build made is held, and a layer gone by the release is passed over.
TEST_F(HeldLayers, HoldOnlyTheBuildsOwnLayers) {
    CLayerBase* before = Make();
    CHeldLayers hold;
    CLayerBase* gone = nullptr;
    hold.Hold([&] { gone = Make(); });
    CLayerBase* after = Make();
    EXPECT_TRUE(before->IsShown() && before->IsPlaying());
    EXPECT_TRUE(after->IsShown() && after->IsPlaying());
    gone->Destroy();
    // Should this layer take the place that the destroyed one left, the hold's record must not
    // match it, or the release would show a layer that was stopped.
    CLayerBase* reused = Make();
    reused->Stop(false);
    hold.Release();
    EXPECT_FALSE(reused->IsShown());
}

// Without drawing, the pictures of the held layers alone go to the device's loader, each once.
TEST_F(HeldLayers, OfferTheirOwnPicturesToTheLoader) {
    test::HoldingPreloadQueue queue;
    gfx::SetPreloadQueue(&queue);
    gfx::SetScreenDrawing(false);
    // Of two colours each: a picture of one colour needs no texture.
    gfx::Image twoColours(2, 1, 0xFF102030);
    twoColours.pixels[1] = 0xFF405060;
    test::TestPackage pictures;
    const Placement held = pictures.AddImage("held", twoColours);
    const Placement other = pictures.AddImage("other", twoColours);
    pictures.AddSymbol({.name = "twice", .frameCount = 2, .placements = {held, held}});
    pictures.AddSymbol({.name = "other", .frameCount = 2, .placements = {other}});
    const CFileData* package = Load(pictures, "pictures.ifs");
    ASSERT_TRUE(package);
    const auto textureOf = [package](const char* name) {
        vem::ImageRecord image;
        EXPECT_EQ(vem_utils_find_texture(&image, package->GetPackageId(), name), vem::kOk);
        return GetPlayerTextureTable().Find(image.textureId);
    };
    CHeldLayers hold;
    // The symbol places its picture twice, yet a single queue entry is expected below.
    hold.Hold([&] { CreateLayer(package, "twice", kPriority); });
    CreateLayer(package, "other", kPriority);
    qz2d::OfferLayerPictures(hold.ListHeld());
    gfx::SetScreenDrawing(true);
    gfx::SetPreloadQueue(nullptr);
    EXPECT_THAT(queue.held, testing::ElementsAre(textureOf("held")));
    EXPECT_NE(textureOf("other")->GetStorage().preload.load(), gfx::Preload::Queued);
    hold.Release();
}

}  // namespace
