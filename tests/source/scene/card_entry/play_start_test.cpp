#include "scene/card_entry/common/play_start.h"

#include <gtest/gtest.h>

#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/time.h"
#include "tests/support/game_data_fixture.h"

namespace {

using PlayStart = test::GameDataTest;

// The bookkeeping's play time runs from the play's start to its game over or continue.
TEST_F(PlayStart, OpensThePlayTimeThatTheEndOfThePlayCloses) {
    constexpr std::int64_t kNoon = zel::kSteppedCalendarStart;
    constexpr std::uint32_t kPlaySeconds = 420;
    Boot();
    auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    settings.book.enabled = true;
    SetTime(kNoon);
    scene::RecordPlayStart();
    SetTime(kNoon + kPlaySeconds);
    settings.EndPlayTime();
    EXPECT_EQ(settings.book.totals.playTime, kPlaySeconds);
    EXPECT_EQ(settings.book.totals.longestPlayTime, kPlaySeconds);
}

// A crash of one play must not lower the next play's guarantee nor raise its save bonus.
TEST_F(PlayStart, CrashedTracksCountForOnePlayOnly) {
    Boot();
    CreditState& credit = gamedata::GetCreditState();
    credit.failedTrackCount = 2;
    credit.playId = 77;
    scene::ClearCreditForCardEntry();
    EXPECT_EQ(credit.failedTrackCount, 0U);
    EXPECT_EQ(credit.playId, 0U);
    EXPECT_EQ(credit.gameMode, gamedata::GameMode::None);

    credit.failedTrackCount = 1;
    scene::StorePlayChoice(gamedata::GameMode::Blaster, gamedata::StartType::Standard);
    EXPECT_EQ(credit.failedTrackCount, 0U);
    EXPECT_EQ(credit.gameMode, gamedata::GameMode::Blaster);
    EXPECT_EQ(credit.startType, gamedata::StartType::Standard);
}

// The player's last mode keeps what was chosen; the play itself runs an unknown mode as the normal one.
TEST_F(PlayStart, AnUnknownModeIsRememberedButPlaysAsNormal) {
    Boot();
    constexpr auto kUnknown = static_cast<gamedata::GameMode>(10);
    for (const auto& [chosen, played] :
         {std::pair{kUnknown, gamedata::GameMode::Normal},
          std::pair{gamedata::GameMode::None, gamedata::GameMode::None},
          std::pair{gamedata::GameMode::SingleBattle, gamedata::GameMode::SingleBattle}}) {
        scene::StorePlayChoice(chosen, gamedata::StartType::Light);
        EXPECT_EQ(gamedata::GetCreditState().gameMode, played);
        EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::LastGameMode), static_cast<std::int32_t>(chosen));
    }
}

}  // namespace
