#include "scene/music_select/model/time_up_backstop.h"

#include <gtest/gtest.h>

namespace MusicSelect {
namespace {

// A dialog that stays open after the time-up: frames of 16 ms, the backstop's answer at each.
TEST(TimeUpBackstop, EndsAChoiceStillOpenFifteenSecondsAfterTheTimeUp) {
    TimeUpBackstop backstop;
    EXPECT_FALSE(backstop.Step(false, 1000));  // before the time-up
    EXPECT_FALSE(backstop.Step(true, 2000));   // the time-up: the grace begins
    EXPECT_FALSE(backstop.Step(true, 2000 + TimeUpBackstop::kGraceMs - 1));
    EXPECT_EQ(backstop.Step(true, 2000 + TimeUpBackstop::kGraceMs), TimeUpBackstop::kGraceMs);
    EXPECT_EQ(backstop.Step(true, 2016 + TimeUpBackstop::kGraceMs), TimeUpBackstop::kGraceMs + 16);
}

TEST(TimeUpBackstop, AChoiceThatClosesInTimeStartsTheGraceAgain) {
    // The countdown extended once: the first time-up closed the dialog after 10 s, the second one finds another.
    const struct {
        bool choosing;
        std::int64_t nowMs;
        bool ends;
    } frames[] = {
        {true, 0, false},     {true, 10000, false}, {false, 10016, false},
        {true, 20000, false}, {true, 34999, false}, {true, 35000, true},
    };
    TimeUpBackstop backstop;
    for (const auto& frame : frames)
        EXPECT_EQ(backstop.Step(frame.choosing, frame.nowMs).has_value(), frame.ends) << frame.nowMs;
}

}  // namespace
}  // namespace MusicSelect
