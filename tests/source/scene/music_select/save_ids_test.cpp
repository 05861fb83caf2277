/*
 * Checks the conversions between the folder and sort numbers of the list and the ids that are
 * saved for a player. Folders must survive the round trip from save id to folder and back, and
 * values out of range must give a fixed answer.
 */
#include "scene/music_select/model/save_ids.h"

#include <gtest/gtest.h>

#include <set>

#include "gamedata/credit_state.h"
#include "gamedata/records/records_play_context.h"

namespace MusicSelect {
namespace {

TEST(FolderSaveIds, RoundTripEverySaveId) {
    std::set<int> folders;
    for (std::uint32_t saveId = 0; saveId < kFolderSaveIdCount; ++saveId) {
        const int folder = ConvertSaveIdToFolder(saveId);
        ASSERT_GE(folder, 0) << saveId;
        EXPECT_EQ(ConvertFolderToSaveId(static_cast<std::uint32_t>(folder)), saveId) << folder;
        folders.insert(folder);
    }
    // The set drops duplicates, so a full count proves that no two save ids share a folder.
    EXPECT_EQ(folders.size(), 202u);
    // Valid ids are 0 to 201, so 202 is the first one past the end.
    EXPECT_EQ(ConvertSaveIdToFolder(202), -1);
    EXPECT_EQ(ConvertSaveIdToFolder(0xFFFFFFFF), -1);
}

TEST(FolderSaveIds, StoreParentFoldersAsTheirFirstSubFolder) {
    // A parent comes back as a sub-folder, mostly the next number; 192 comes back as 137, so
    // adding one is no substitute for the conversion.
    const struct { std::uint32_t folder, restored; } cases[] = {{116, 117}, {126, 127}, {169, 170}, {192, 137}};
    for (const auto& c : cases)
        EXPECT_EQ(ConvertSaveIdToFolder(ConvertFolderToSaveId(c.folder)), static_cast<int>(c.restored)) << c.folder;
    // A folder that the tree does not build still has an id of its own.
    EXPECT_EQ(ConvertFolderToSaveId(196), 192u);
    EXPECT_EQ(ConvertSaveIdToFolder(7), 8);
    EXPECT_EQ(ConvertSaveIdToFolder(114), 7);
}

TEST(SortSaveIds, FolderOwnSortIsStoredAsSix) {
    // Indexed by sort: sort 0 is stored as 6, sorts 1 to 6 as one less, and 7 as itself.
    const std::uint32_t expected[] = {6, 0, 1, 2, 3, 4, 5, 7};
    for (std::uint32_t sort = 0; sort < 8; ++sort) {
        EXPECT_EQ(ConvertSortToSaveId(sort), expected[sort]);
        EXPECT_EQ(ConvertSaveIdToSort(expected[sort]), sort);
    }
    // An unknown sort is stored like sort 0.
    EXPECT_EQ(ConvertSortToSaveId(8), 6u);
    // A new player's settings open music select on its first sort and folder.
    EXPECT_EQ(ConvertSortToSaveId(0), PlayerSettings::kFirstSortSaveId);
    EXPECT_EQ(ConvertFolderToSaveId(0), PlayerSettings::kFirstFolderSaveId);
}

TEST(AllowedSorts, OfferTheExScoreRateInMegamixBattle) {
    gamedata::AttachRecordsPlayContext();
    // The credit is global, so it is cleared before the check and again at the end for the tests
    // that follow.
    gamedata::GetCreditState() = {};
    EXPECT_EQ(GetAllowedSorts().size(), 7u);
    gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
    EXPECT_EQ(GetAllowedSorts().back(), 7u);
    gamedata::GetCreditState() = {};
}

}  // namespace
}  // namespace MusicSelect
