#include <gtest/gtest.h>

#include "scene/result/standard/member_widgets.h"
#include "tests/support/package_stage.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr int kRank = 12;
constexpr int kFramesOfTheEffect = 240;

/// The player's arena rank over a clip of a panel, with the icon's own package.
class MemberRanks : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({WidgetPackage::kArenaRank});
        panel = Show({{.name = "arena_rank_usr"}});
        ASSERT_NE(panel, nullptr);
    }

    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            widgets.Update();
            Advance();
        }
    }

    static std::uint32_t IconFrame() { return test::FindShownClip("arena_rank").GetCurrentFrame(); }

    QZ2D::CLayerBase* panel = nullptr;
    scene::ResultMemberWidgets widgets;
};

// When the panel plays again, so does the effect of its rank, from the start.
TEST_F(MemberRanks, TheRankPlaysItsEffectAgainWhenAskedTo) {
    widgets.SetupPlayerRank(*panel, "", kRank);
    Run(kFramesOfTheEffect);
    const std::uint32_t rested = IconFrame();
    ASSERT_GT(rested, 1u);
    widgets.ReplayRanks();
    Run(1);
    EXPECT_LT(IconFrame(), rested);
    EXPECT_LE(IconFrame(), 1u);
}

}  // namespace
