/*
 * Feeds pairs of text commands into the global championship course list and checks the season and
 * the four courses it ends with.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gamedata/course/course_result.h"
#include "gamedata/progress/extend_commands.h"
#include "gamedata/service/extend_game_data.h"

namespace {

// Numbers are read as far as they go, so a course may be followed by anything but a comma.
TEST(ExtendCommands, ChampionshipCoursesFillTheEmptyPlacesAfterTheSeason) {
    // Courses go into the places that hold 0, in order, and the surplus is dropped: {5, 0, 6, 0}
    // with 101, 102, 103 becomes {5, 101, 6, 102}. A later command replaces the season but adds to
    // the courses. The rows that yield no course leave the season at -1.
    constexpr struct {
        std::array<int, 4> before;
        const char* commands[2];
        int season;
        std::array<int, 4> after;
    } kRows[] = {
        {{}, {"ztc:7,101,102", "ztc:8,103"}, 8, {101, 102, 103, 0}},
        {{}, {"ztc: 7, 101x,102", ""}, 7, {101, 0, 0, 0}},
        {{}, {"ztc:7,101,102,103,104,105", ""}, 7, {101, 102, 103, 104}},
        {{5, 0, 6, 0}, {"ztc:7,101,102,103", ""}, 7, {5, 101, 6, 102}},
        {{5, 6, 7, 8}, {"ztc:7,101", ""}, 7, {5, 6, 7, 8}},
        {{}, {"ztc:7", "ztc:7,x"}, -1, {}},
        {{}, {"ztc:7 ,101", "ztc:,101"}, -1, {}},
    };
    for (const auto& row : kRows) {
        ChampionshipCourseList& list = gamedata::GetChampionshipCourseList();
        list = {.courseIds = row.before};
        for (const char* command : row.commands)
            ApplyExtendCommandsSetA(ExtendEntry{.param_str_1 = command});
        EXPECT_EQ(list.season, row.season) << row.commands[0];
        EXPECT_EQ(list.courseIds, row.after) << row.commands[0];
    }
    gamedata::GetChampionshipCourseList() = {};
}

}  // namespace
