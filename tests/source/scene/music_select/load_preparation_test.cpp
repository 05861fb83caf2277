#include "scene/music_select/load_preparation.h"

#include <gtest/gtest.h>

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/credit_state.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace {

using LoadPreparation = test::MusicSelectTest;

// The information panel reads the ranking that the visit's loading builds from the rivals of the login.
TEST_F(LoadPreparation, RanksThePlayerAmongTheRivalsOnEveryOpenChart) {
    Start(Music(87, "a", {2, 6}) + Music(88, "b", {4}));
    Record(87, 0).score1 = 900;
    const auto rival = [](int no, const char* result) {
        return test::Xml("rival", {{"no", no}, {"name", "RIVAL"}, {"music", test::Xml({{"param", result}})}});
    };
    auto& rivals = gamedata::GameData<CRivalGameData>();
    ASSERT_TRUE(rivals.ReadLoadRivalReply(Reply(rival(1, "87 0 950 20 3 5") + rival(2, "88 0 700 10 2 2"))));
    EXPECT_FALSE(rivals.GetComparison(87, 0)[0].own);

    scene::PrepareMusicSelectRecords();

    const RivalChartRanking chart87 = rivals.GetComparison(87, 0);
    EXPECT_EQ(chart87[0].rivalNo, 1);
    EXPECT_EQ(chart87[0].result.score, 950u);
    EXPECT_TRUE(chart87[1].own);
    EXPECT_EQ(chart87[1].result.score, 900u);
    EXPECT_TRUE(rivals.GetComparison(87, 1)[0].own);
    EXPECT_EQ(rivals.GetComparison(88, 0)[0].rivalNo, 2);
}

// A battle's stage 1 keeps to the levels that the matching settled; a credit of another mode has no such range.
TEST_F(LoadPreparation, ABattleLimitsTheLevelsToItsRangeAndAnotherModeDoesNot) {
    Start(Music(87, "a", {13, 15}));
    const auto battle = GetBattleProgressData();
    battle->requestedKind = ArenaMatchingMode::ArenaFree;
    ASSERT_TRUE(battle->Start(0, 1, {0, 1}, 7));
    gamedata::GetCreditState().gameMode = gamedata::GameMode::ArenaBattle;
    scene::PrepareMusicSelectRecords();
    EXPECT_EQ(Record(87, 0).lockFlags & LockFlag::kLocked, 0u);
    EXPECT_NE(Record(87, 1).lockFlags & LockFlag::kLocked, 0u) << "above the range's top of 13";

    gamedata::GetCreditState().gameMode = gamedata::GameMode::Normal;
    scene::PrepareMusicSelectRecords();
    EXPECT_EQ(Record(87, 1).lockFlags & LockFlag::kLocked, 0u);
}

// In the cup's mode the list starts on the cup's MAXIMUM chart when the chart is offered or the player's record
// marks it as opened, and not otherwise.
TEST_F(LoadPreparation, TheCupsModeStartsOnTheCupsChartWhenItIsOfferedOrOpened) {
    constexpr int kCup = 1329, kMaximum = 4;
    constexpr int kUnavailable = 1;
    Start(Music(kCup, "a", {5, 9, 14, 0, 17}, kUnavailable));
    gamedata::GameData<CCabinetSettingGameData>().game.operationMode = gamedata::OperationMode::Tournament;
    gamedata::GetPlayerSettings().lastMusicId = 87;
    scene::PrepareMusicSelectRecords();
    EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicId, 87) << "neither offered nor opened";

    Record(kCup, kMaximum).unlockState = gamedata::UnlockState::Opened;
    scene::PrepareMusicSelectRecords();
    EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicId, kCup);
    EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicType, kMaximum);
}

}  // namespace
