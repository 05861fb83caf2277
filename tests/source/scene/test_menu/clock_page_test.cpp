#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scene/test_menu/clock_test_menu_scene.h"
#include "scene/test_menu/test_menu_base.h"

namespace {

using Page = CClockTestMenuScene;
using enum Page::Field;

constexpr std::int64_t kDay = 86400;
constexpr std::int32_t kHalfDay = 43200;

constexpr std::int64_t At(int hour, int minute, int second) {
    return hour * 3600 + minute * 60 + second;
}

std::string TimeOfDay(std::int64_t seconds) {
    const std::int64_t time = (seconds % kDay + kDay) % kDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(time / 3600), static_cast<int>(time / 60 % 60),
                  static_cast<int>(time % 60));
    return text;
}

// Only the field stepped changes, wrapping within its range; the offset stays within half a day either way.
TEST(ClockPage, AStepChangesOnlyItsFieldAndKeepsTheOffsetWithinHalfADay) {
    const struct {
        std::int64_t platform;
        std::int32_t offset;
        Page::Field field;
        int direction;
        const char* shown;
        std::int32_t newOffset;
    } cases[] = {
        {At(10, 59, 30), 0, Minute, 1, "10:00:30", -3540},
        {At(10, 0, 30), 0, Minute, -1, "10:59:30", 3540},
        {At(10, 2, 0), 0, Second, -1, "10:02:59", 59},
        {At(10, 2, 59), 0, Second, 1, "10:02:00", -59},
        {At(10, 2, 10), 0, Second, 1, "10:02:11", 1},
        {At(10, 30, 0), 1740, Minute, 1, "10:00:00", -1800},  // the minute of the cabinet time, not the platform
        {At(10, 0, 0), -60, Second, -1, "09:59:59", -1},
        {At(23, 30, 0), 0, Hour, 1, "00:30:00", 3600},
        {At(10, 0, 0), kHalfDay, Hour, 1, "23:00:00", 3600 - kHalfDay},    // 22:00 on: a day back
        {At(12, 0, 0), -kHalfDay, Hour, -1, "23:00:00", kHalfDay - 3600},  // 00:00 back: a day on
        {At(0, 0, 0), kHalfDay - 3600, Hour, 1, "12:00:00", kHalfDay},     // half a day either way is kept
        {At(0, 0, 0), 3600 - kHalfDay, Hour, -1, "12:00:00", -kHalfDay},
        {At(0, 0, 0), kHalfDay, Minute, 1, "12:01:00", 60 - kHalfDay},
        {At(0, 0, 0), kHalfDay, Second, 1, "12:00:01", 1 - kHalfDay},  // a second past half a day: a day back
        {At(13, 0, 30), -kHalfDay, Second, -1, "01:00:29", kHalfDay - 1},
        {At(8, 9, 10), 300, None, 1, "08:14:10", 300},
        {At(10, 59, 59), kHalfDay, Second, 0, "22:59:59", kHalfDay},
        {At(10, 59, 59), -kHalfDay, Minute, 0, "22:59:59", -kHalfDay},
    };
    for (const auto& c : cases) {
        const std::int32_t offset = Page::StepOffset(c.offset, c.platform, c.field, c.direction);
        EXPECT_EQ(TimeOfDay(c.platform + offset), c.shown) << TimeOfDay(c.platform + c.offset);
        EXPECT_EQ(offset, c.newOffset) << TimeOfDay(c.platform + c.offset);
    }
}

// BT-B or TEST chooses the next field and BT-A the one before, out of the fields from the hour; BT-D or SERVICE
// steps the chosen field up by one and BT-C down by one.
TEST(ClockPage, TheKeysChooseTheFieldAndStepItByOne) {
    using namespace TestMenuKey;
    const struct {
        Page::Field field;
        std::uint32_t keys;
        Page::FieldKeys result;
    } cases[] = {
        {Hour, KEY_BT_B, {Minute, 0}},    {Minute, KEY_TEST, {Second, 0}},
        {Second, KEY_BT_B, {None, 0}},    {Second, KEY_BT_A, {Minute, 0}},
        {Minute, KEY_BT_A, {Hour, 0}},    {Hour, KEY_BT_A, {None, 0}},
        {Minute, KEY_BT_D, {Minute, 1}},  {Hour, KEY_SERVICE, {Hour, 1}},
        {Second, KEY_BT_C, {Second, -1}}, {Hour, KEY_BT_B | KEY_BT_D, {Minute, 0}},
        {Minute, 0, {Minute, 0}},         {None, KEY_BT_D, {None, 0}},
    };
    for (const auto& c : cases) {
        const Page::FieldKeys result = Page::ApplyFieldKeys(c.field, c.keys);
        EXPECT_EQ(result.field, c.result.field) << static_cast<int>(c.field) << " " << c.keys;
        EXPECT_EQ(result.direction, c.result.direction) << static_cast<int>(c.field) << " " << c.keys;
    }
}

}  // namespace
