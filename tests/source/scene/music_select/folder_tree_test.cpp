/*
 * Checks the folder tree of music select: its order and ids, how it changes with the player's card
 * and the boot region, how folders are compared, and which ones are locked. Each test starts with
 * a single music, because the tree comes from tables and player state. The tree has to be fetched
 * again after the card state changes. Locks are asked for by folder id and follow the credit's
 * mode and start type.
 */
#include "scene/music_select/model/folder_tree.h"

#include <gtest/gtest.h>

#include "platform/text/sjis.h"

#include "gamedata/player/rival_game_data.h"
#include "gamedata/text/localized_text.h"
#include "scene/music_select/model/static_tables.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

using FolderTree = test::MusicSelectTest;

// Searches the given level without going into children and returns the first match, or null. The
// pointer refers into the vector, so it must not outlive the tree it came from.
const FolderDescriptor* FindByName(const std::vector<FolderDescriptor>& tree, const std::string& name) {
    for (const FolderDescriptor& folder : tree) {
        if (folder.name == name)
            return &folder;
    }
    return nullptr;
}

TEST_F(FolderTree, HasItsTopLevelFoldersInOrder) {
    Start(Music(87, "ｱ"_sjis, {1}));
    const auto& tree = GetFolderTree();
    ASSERT_EQ(tree.size(), 58u);
    EXPECT_EQ(tree[0].name, "ALL");
    EXPECT_EQ(tree[1].folderId, 205u);
    EXPECT_EQ(tree[12].name, "LEVEL 1");
    // Level folder ids run on with the level: LEVEL 3 is 22, so LEVEL 20, nineteen places after
    // LEVEL 1 at index 12, is 39.
    EXPECT_EQ(tree[31].folderId, 39u);
    EXPECT_EQ(tree[56].folderId, 143u);
    EXPECT_EQ(tree[57].folderId, 160u);
    // The contest folder shares the id of a genre folder.
    const FolderDescriptor* contests = FindByName(tree, GetLocalizedText(gamedata::TextId::ContestFolder));
    ASSERT_NE(contests, nullptr);
    EXPECT_EQ(contests->folderId, 5u);
    EXPECT_EQ(contests->children.size(), 41u);
}

TEST_F(FolderTree, HidesTheRecordFoldersFromAGuestWithoutRivals) {
    Start(Music(87, "ｱ"_sjis, {1}));
    const std::string grade = GetLocalizedText(gamedata::TextId::ScoreGradeFolder);
    const std::string clear = GetLocalizedText(gamedata::TextId::ClearMarkFolder);
    // The strings are held in the two locals above, which keeps these pointers valid for both
    // loops.
    for (const char* name : {grade.c_str(), clear.c_str()}) {
        const FolderDescriptor* folder = FindByName(GetFolderTree(), name);
        ASSERT_NE(folder, nullptr) << name;
        EXPECT_EQ(folder->folderId, 110u);
        EXPECT_FALSE(IsFolderShown(static_cast<int>(folder->folderId)));
    }
    // A member served next sees both, with or without rivals.
    gamedata::GetPlayerInfo().hasCard = true;
    // The same names now lead to id 0 instead of 110: the id, not the name, carries whether the
    // folder is hidden.
    for (const char* name : {grade.c_str(), clear.c_str()}) {
        const FolderDescriptor* folder = FindByName(GetFolderTree(), name);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->folderId, 0u);
        EXPECT_TRUE(IsFolderShown(0));
    }
}

TEST_F(FolderTree, IsNamedAgainFromTheDataOfEachBoot) {
    // Going back to J after A shows that names from the boot before do not linger. The region is
    // set ahead of Start, which loads the texts.
    for (const char region : {'J', 'A', 'J'}) {
        SetRegion(region);
        Start(Music(87, "ｱ"_sjis, {1}));
        const auto& tree = GetFolderTree();
        EXPECT_NE(FindByName(tree, GetLocalizedText(gamedata::TextId::ContestFolder)), nullptr) << region;
        const FolderDescriptor* grade = FindByName(tree, GetLocalizedText(gamedata::TextId::ScoreGradeFolder));
        ASSERT_NE(grade, nullptr) << region;
        EXPECT_EQ(grade->folderId, 110u) << "a guest's record folders are still told by their names";
        EXPECT_EQ(GetSortName(0), GetLocalizedText(gamedata::TextId::SortDefault)) << region;
    }
}

TEST_F(FolderTree, SameFolderLooksAtNamesAndChildrenNotFlags) {
    Start(Music(87, "ｱ"_sjis, {1}));
    const auto& tree = GetFolderTree();
    // A copy by value, so changing its flags leaves the tree untouched.
    FolderDescriptor copy = tree[0];
    copy.selectable = false;
    copy.lockMessage = "x";
    EXPECT_TRUE(IsSameFolder(copy, tree[0]));
    // The folders with id 0 differ by their names and children.
    gamedata::GetPlayerInfo().hasCard = true;
    const auto& cardTree = GetFolderTree();
    EXPECT_FALSE(IsSameFolder(cardTree[0], *FindByName(cardTree, GetLocalizedText(gamedata::TextId::GenreFolder))));
    EXPECT_TRUE(IsEmptyFolder(EmptyFolderDescriptor()));
}

TEST_F(FolderTree, LocksEventFoldersByModeAndStart) {
    Start(Music(87, "ｱ"_sjis, {1}));
    gamedata::GetCreditState().startType = gamedata::StartType::Light;
    const FolderLock light = GetFolderAvailability(117);
    EXPECT_FALSE(light.selectable);
    EXPECT_EQ(light.lockMessage, GetLocalizedText(gamedata::TextId::NotInLightStart));
    // The start type is still Light here, so folder 126 reports the mode's message while both
    // conditions hold, and 114 and 193 stay open under both.
    gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
    EXPECT_EQ(GetFolderAvailability(126).lockMessage, GetLocalizedText(gamedata::TextId::NotInMegamixBattle));
    EXPECT_TRUE(GetFolderAvailability(114).selectable);
    EXPECT_TRUE(GetFolderAvailability(193).selectable);
    // Clearing the whole credit state removes the battle mode too, leaving the start type alone to
    // decide the next two answers.
    gamedata::GetCreditState() = {};
    gamedata::GetCreditState().startType = gamedata::StartType::Blaster;
    EXPECT_TRUE(GetFolderAvailability(115).selectable);
    EXPECT_EQ(GetFolderAvailability(139).lockMessage, GetLocalizedText(gamedata::TextId::OnlyInParadiseStart));
}

}  // namespace
}  // namespace MusicSelect
