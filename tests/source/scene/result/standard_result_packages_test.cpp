#include <gtest/gtest.h>

#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/stage/stage_record.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "qz2d/packages/package_loading.h"
#include "scene/result/standard/result_texts.h"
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

// The balance is printed as the panel is laid out, before the track's bonus lines are credited to it: a guest who
// came in by card entry reads the blocks that card entry gave, and has the bonus only once the lines pay it.
TEST_F(StandardResultPackages, TheTrackResultPrintsTheBlockBalanceFromBeforeItsBonus) {
    constexpr std::uint32_t kBalance = 10000;
    StageRecord stage;
    stage.musicId = 87;
    stage.difficulty = 2;
    stage.clearType = gamedata::ClearType::Complete;
    stage.grade = gamedata::ScoreGrade::S;
    stage.score = 10'000'000;
    stage.gauge = 1.0f;
    gamedata::GetStageResults().AddStage(stage);
    PlayerInfo& player = gamedata::GetPlayerInfo();
    player.gamecoinBlock = kBalance;

    CResultAllComponentCommon panel;
    ASSERT_TRUE(panel.LoadData());
    panel.PayRewards();
    ASSERT_TRUE(panel.Create());
    ASSERT_GT(player.gamecoinBlock, kBalance) << "the lines pay blocks";
    EXPECT_EQ(panel.GetTexts()[ResultText::kBlocks].GetText(), "[f:12][sz:18]10000PCB");
    EXPECT_EQ(player.earnedGamecoinBlock, static_cast<int>(player.gamecoinBlock - kBalance));
    EXPECT_EQ(player.creditBlocks, player.earnedGamecoinBlock);
    EXPECT_EQ(player.creditPackets, 0) << "no line pays packets";
    panel.Destroy();
    GraphicUtility::ReleaseIfsOfOwner(GraphicUtility::kCurrentScene);
}

}  // namespace
