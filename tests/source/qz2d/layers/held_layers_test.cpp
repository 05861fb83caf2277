#include <gmock/gmock.h>

#include "host/vem/vem.h"
#include "qz2d/layers/held_layers.h"
#include "tests/support/layer_stage.h"

using namespace QZ2D;
using namespace vem::format;
using test::Named;

namespace {

constexpr Priority kPriority = 100;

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
        stopped->Stop(false);
    });
    ASSERT_TRUE(early && stopped);
    EXPECT_FALSE(early->IsShown());
    EXPECT_FALSE(early->IsPlaying());
    Advance(kEarlyFrames);

    CLayerBase* onTime = Make();
    hold.Release();
    EXPECT_TRUE(hold.IsEmpty());
    EXPECT_TRUE(early->IsShown());
    EXPECT_FALSE(stopped->IsShown());
    EXPECT_FALSE(stopped->IsPlaying());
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
    CLayerBase* reused = Make();
    reused->Stop(false);
    hold.Release();
    EXPECT_FALSE(reused->IsShown());
}

}  // namespace
