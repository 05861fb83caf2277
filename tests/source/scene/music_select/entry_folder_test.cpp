/*
 * Checks which folder music select opens on. The fixture builds a card holder with five plays and
 * a stored folder, and each test changes one condition that takes precedence over that folder.
 * Choosing is not a pure query: showing a new weekly challenge also records it in the player's
 * parameters, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "scene/music_select/entry_folder.h"
#include "scene/music_select/model/save_ids.h"
#include "scene/music_select/model/zuda_rozud_intro.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

/// A member who has played before and last left music select in folder 8.
class EntryFolder : public test::MusicSelectTest {
protected:
    EntryFolder() {
        Start(Music(1, "a", {3}));
        gamedata::GetPlayerInfo().hasCard = true;
        gamedata::GetPlayerInfo().playCount = 5;
        gamedata::GetPlayerSettings().narrowDown = ConvertFolderToSaveId(kStoredFolder);
    }

    static constexpr int kStoredFolder = 8;
};

TEST_F(EntryFolder, AReturningPlayerFindsTheStoredFolder) {
    EXPECT_EQ(ChooseEntryFolder({}), kStoredFolder);
    // The count is one past the last valid save id.
    gamedata::GetPlayerSettings().narrowDown = kFolderSaveIdCount;
    EXPECT_EQ(ChooseEntryFolder({}), 0) << "an unknown save id is the top";
}

TEST_F(EntryFolder, ANewWeeklyChallengeIsShownOnce) {
    // The challenges are numbered 3 and 7; the higher number is the one remembered as seen.
    gamedata::GameData<CCommonGameData>().weeklyMusics = {{3, 1, 0, 0}, {7, 1, 0, 0}};
    EXPECT_EQ(ChooseEntryFolder({}), 205);
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::NewestSeenWeeklyChallenge), 7);
    // Nothing is newer than 7 now, so the same call falls through to the stored folder.
    EXPECT_EQ(ChooseEntryFolder({}), kStoredFolder);
    gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
    // Challenge 9 is newer than the 7 seen, so the mode alone holds it back.
    gamedata::GameData<CCommonGameData>().weeklyMusics.push_back({9, 1, 0, 0});
    EXPECT_EQ(ChooseEntryFolder({}), kStoredFolder) << "not in a megamix battle";
}

TEST_F(EntryFolder, FirstTimersAndTheGeneratorHaveFoldersOfTheirOwn) {
    gamedata::GetCreditState().gameMode = gamedata::GameMode::ZudorizidiRuzurazo;
    EXPECT_EQ(ChooseEntryFolder({}), 138);
    gamedata::GetCreditState().gameMode = gamedata::GameMode::Normal;
    // The mode is back to Normal, which leaves the play count of 0 to decide.
    gamedata::GetPlayerInfo().playCount = 0;
    EXPECT_EQ(ChooseEntryFolder({}), 160);
}

}  // namespace
}  // namespace MusicSelect
