#include <gtest/gtest.h>

#include "gamedata/player/player_params.h"
#include "qz2d/packages/package_loading.h"
#include "scene/result/standard/standard_result_panel.h"
#include "tests/support/package_stage.h"

namespace {

class StandardResultPackages : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({});
    }
};

TEST_F(StandardResultPackages, TheTrackResultLoadsTheAdventureCharactersPictures) {
    constexpr int kCommon = 397;
    const struct {
        int chosen;
        int loaded;
        int left;
    } cases[] = {
        {0, 398, 399},  // none chosen yet: the first character
        {1, 398, 399},
        {2, 399, 398},
    };
    for (const auto& c : cases) {
        gamedata::SetPlayerParam(gamedata::Param::AdventureCharacter, c.chosen);
        {
            CResultAllComponentCommon panel;
            ASSERT_TRUE(panel.LoadData());
            EXPECT_TRUE(GraphicUtility::IsIfsLoaded(kCommon)) << c.chosen;
            EXPECT_TRUE(GraphicUtility::IsIfsLoaded(c.loaded)) << c.chosen;
            EXPECT_FALSE(GraphicUtility::IsIfsLoaded(c.left)) << c.chosen;
        }
        GraphicUtility::ReleaseIfsOfOwner(GraphicUtility::kCurrentScene);
    }
}

}  // namespace
