/*
 * Tests when a player is shown the introduction to a ZudaRozud course and what is recorded about
 * it. An event switch lists the courses, and TakeZudaRozudIntro looks at the newest one, the
 * play's state and the stored parameters. Taking an introduction also changes those parameters, so
 * the order of calls matters: a second call may be refused because of the first. ChooseEntryFolder
 * then turns the result into the folder where the list opens.
 */
#include "scene/music_select/model/zuda_rozud_intro.h"

#include <gtest/gtest.h>

#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"
#include "scene/music_select/entry_folder.h"
#include "scene/music_select/model/save_ids.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

using namespace gamedata::Param;

/// A member of a blaster start who last left music select in folder 8.
class ZudaRozudIntroTest : public test::MusicSelectTest {
protected:
    ZudaRozudIntroTest() {
        Start(Music(1, "a", {3}));
        gamedata::GetPlayerInfo().hasCard = true;
        gamedata::GetPlayerInfo().playCount = 5;
        gamedata::GetCreditState().startType = gamedata::StartType::Blaster;
        // The setting holds a save id, not a folder number, so the folder is converted first.
        gamedata::GetPlayerSettings().narrowDown = ConvertFolderToSaveId(kStoredFolder);
    }

    /// Lists the courses up to the given one, so that it is the newest.
    static void ListCoursesUpTo(int course) {
        // The parameter is a range counted from 1 while courses count from 0: course 5 gives
        // "1~6".
        AddEventParam(EventSwitchId::HEXA_ENABLE, "1~" + std::to_string(course + 1));
    }

    static constexpr int kStoredFolder = 8;
};

TEST_F(ZudaRozudIntroTest, TheNewestCourseFromTheFourthOnIsIntroducedOnce) {
    ListCoursesUpTo(2);
    EXPECT_FALSE(TakeZudaRozudIntro(false).IsShown()) << "the first three courses come without one";

    ListCoursesUpTo(5);
    const ZudaRozudIntro intro = TakeZudaRozudIntro(false);
    ASSERT_TRUE(intro.IsShown());
    EXPECT_EQ(intro.course, 5);
    EXPECT_TRUE(intro.newCourse);
    EXPECT_TRUE(intro.opensCourse);
    EXPECT_EQ(gamedata::GetPlayerParam(ZudaRozudIntroCount[5]), 1);
    EXPECT_EQ(GetPlayerOptionParam(ZudaRozudLastIntroCourse, -1), 5);
    // This parameter is stored one above the course, so course 5 is kept as 6.
    EXPECT_EQ(gamedata::GetPlayerParam(ZudaRozudNewestInfoCourse), 6);

    // The list opens in the course, which is then the newest one seen: the next credit has no introduction.
    EXPECT_EQ(ChooseEntryFolder(intro), 127 + 5);
    EXPECT_EQ(gamedata::GetPlayerParam(ZudaRozudNewestIntroCourse), 5);
    EXPECT_FALSE(TakeZudaRozudIntro(false).IsShown());
}

TEST_F(ZudaRozudIntroTest, ASeenCourseIsIntroducedAgainOnlyAfterAnotherAndAtMostTwentyTimes) {
    ListCoursesUpTo(4);
    gamedata::SetPlayerParam(ZudaRozudNewestIntroCourse, 4);
    // Course 4 is stored here as 5, which marks its story as told; newCourse is false because of
    // it.
    gamedata::SetPlayerParam(ZudaRozudNewestInfoCourse, 5);
    SetPlayerOptionParam(ZudaRozudLastIntroCourse, 3);
    const ZudaRozudIntro again = TakeZudaRozudIntro(false);
    ASSERT_TRUE(again.IsShown()) << "the last one introduced was another";
    EXPECT_FALSE(again.newCourse) << "its story was told";
    EXPECT_TRUE(again.opensCourse);
    // The call above recorded course 4 as the last one introduced, which refuses this one.
    EXPECT_FALSE(TakeZudaRozudIntro(false).IsShown()) << "it was the last one introduced";

    SetPlayerOptionParam(ZudaRozudLastIntroCourse, 3);
    gamedata::SetPlayerParam(ZudaRozudIntroCount[4], 20);
    EXPECT_FALSE(TakeZudaRozudIntro(false).IsShown()) << "shown twenty times";
    // Lowering the newest seen course to 3 makes course 4 count as new again. The limit of twenty
    // does not hold for a new course, so its count goes on to 21.
    gamedata::SetPlayerParam(ZudaRozudNewestIntroCourse, 3);
    const ZudaRozudIntro newer = TakeZudaRozudIntro(false);
    ASSERT_TRUE(newer.IsShown()) << "newer than the newest seen";
    EXPECT_TRUE(newer.opensCourse);
    EXPECT_EQ(gamedata::GetPlayerParam(ZudaRozudIntroCount[4]), 21);
}

// The conditions are changed one after another and build on each other, so the steps cannot be
// reordered. The start type stays Standard to the end, which leaves the full gauge as the only
// thing that lets the last call through.
TEST_F(ZudaRozudIntroTest, OnlyAPlayThatMayEnterTheZudaRozudSeesOne) {
    ListCoursesUpTo(5);
    EXPECT_FALSE(TakeZudaRozudIntro(true).IsShown()) << "in a matching";
    gamedata::GetCreditState().startType = gamedata::StartType::Standard;
    EXPECT_FALSE(TakeZudaRozudIntro(false).IsShown()) << "without the blaster gauge";
    // The gauge is filled before the mode changes, so that premium time alone is the reason for
    // the refusal.
    gamedata::GetPlayerInfo().blasterEnergy = 10000;
    gamedata::GetCreditState().gameMode = gamedata::GameMode::PremiumTime;
    EXPECT_FALSE(TakeZudaRozudIntro(false).IsShown()) << "in premium time";
    gamedata::GetCreditState().gameMode = gamedata::GameMode::Normal;
    StageRecord course;
    course.zudaRozudEntry = 30;
    gamedata::GetStageResults().AddStage(course);
    EXPECT_FALSE(TakeZudaRozudIntro(false).IsShown()) << "after a course stage of this credit";
    gamedata::GetStageResults().Reset();
    EXPECT_TRUE(TakeZudaRozudIntro(false).IsShown()) << "a full gauge opens it too";
    // The refused calls above must leave the count alone; otherwise it would be higher than 1.
    EXPECT_EQ(gamedata::GetPlayerParam(ZudaRozudIntroCount[5]), 1) << "counted once, when shown";
}

TEST_F(ZudaRozudIntroTest, EachCourseHasTheIntroductionOfItsColour) {
    // The index is the course: 7, 8 and 10 share package 297, course 9 has 298, and the others
    // have 296.
    const int packages[] = {296, 296, 296, 296, 296, 296, 296, 297, 297, 298, 297};
    for (int course = 0; course < static_cast<int>(std::size(packages)); ++course)
        EXPECT_EQ(ZudaRozudIntro{.course = course}.GetPackage(), packages[course]) << course;
}

}  // namespace
}  // namespace MusicSelect
