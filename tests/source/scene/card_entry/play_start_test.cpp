#include "scene/card_entry/common/play_start.h"

#include <gtest/gtest.h>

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

}  // namespace
