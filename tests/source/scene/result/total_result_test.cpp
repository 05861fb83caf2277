/*
 * Checks the arithmetic, text formatting and window timing behind the total result: bonuses, stamp
 * sheets, achievement prizes, course outcomes, the weekly ranking and arena reward rows. Many
 * tests pass hand-built records straight to the scene functions; fixtures supply booted game data
 * where music, translated texts or credit state has to come from it. Helpers that step a number, a
 * window or a gauge frame by frame turn an animation into a frame count that can be compared.
 * Prizes and stamp rewards are claimed twice in a row, because the second claim must yield
 * nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <span>

#include "gamedata/course/course_result.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_counts.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/text/sjis.h"
#include "scene/result/total/achievement_window.h"
#include "scene/result/total/rewards/achievement_prizes.h"
#include "scene/result/total/rewards/course_outcome.h"
#include "scene/result/total/rewards/extend_event.h"
#include "scene/result/total/rewards/mode_rewards.h"
#include "scene/result/total/rewards/total_bonuses.h"
#include "scene/result/total/rolling_number.h"
#include "scene/result/total/skill_analyzer_component.h"
#include "scene/result/total/stamps/stamp_rewards.h"
#include "scene/result/total/stamps/stamp_sheet_layout.h"
#include "scene/result/total/total_bonus_window.h"
#include "scene/result/total/weekly_ranking_window.h"
#include "scene/result/total/xrg_ticket_widget.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/skill_course_rig.h"
#include "ui/labels/result_labels.h"

namespace {

// Counts the Step calls a roll needs, the arriving one included. Step returns true in the frame
// that finds the number at its target, so the loop counts the frames before it and the return adds
// one. The loop has no cap: a number that never arrives hangs the test instead of failing it.
int FramesToArrive(int from, int to) {
    scene::RollingNumber number;
    number.Set(from);
    number.RollTo(to);
    int frames = 0;
    while (!number.Step())
        ++frames;
    return frames + 1;
}

// The duration follows from whole steps and whole intervals. 30 units in 60 frames average one
// unit every two frames, and 600 units in 60 frames average ten a frame. 119 units take 119
// frames, one a frame, so a distance just short of twice 60 takes almost twice as long as the
// others.
TEST(TotalResult, TotalsRollInAboutASecond) {
    EXPECT_EQ(FramesToArrive(0, 30), 60);
    EXPECT_EQ(FramesToArrive(100, 700), 60);
    EXPECT_EQ(FramesToArrive(0, 119), 119);
    EXPECT_EQ(FramesToArrive(50, 20), 60) << "down as well as up";

    scene::RollingNumber one;
    one.Set(0);
    one.RollTo(1);
    EXPECT_EQ(one.GetInterval(), 59) << "the single-precision quotient lies just below 60";
    // A roll without any distance must report its arrival on the first Step, or whoever waits for
    // the number would wait for a change that never comes.
    scene::RollingNumber still;
    still.Set(5);
    still.RollTo(5);
    EXPECT_TRUE(still.Step());
}

// The first argument is the number of repeat clears and picks a place in a falling list of
// amounts. It is held at both ends: -1 reads the first amount, 512, and 7 reads the last, 128.
// With no service entries the built-in amounts and the name in the requested language apply.
TEST(TotalResult, SkillAnalyzerBonusByRepeatClears) {
    EXPECT_EQ(scene::GetSkillAnalyzerBonusFor(0, {}, TextLanguage::English).packets, 512);
    EXPECT_EQ(scene::GetSkillAnalyzerBonusFor(0, {}, TextLanguage::English).blocks, 512);
    EXPECT_EQ(scene::GetSkillAnalyzerBonusFor(2, {}, TextLanguage::English).packets, 128);
    EXPECT_EQ(scene::GetSkillAnalyzerBonusFor(7, {}, TextLanguage::English).blocks, 128)
        << "more repeat clears stay at the last";
    EXPECT_EQ(scene::GetSkillAnalyzerBonusFor(-1, {}, TextLanguage::English).packets, 512);
    EXPECT_EQ(scene::GetSkillAnalyzerBonusFor(0, {}, TextLanguage::English).name, "Congratulations!!");
    EXPECT_EQ(scene::GetSkillAnalyzerBonusFor(0, {}, TextLanguage::Korean).name,
              DecorateText("분석 성공! 축하합니다!", TextLanguage::Korean));

    // Two entries of the same sort compete, and the one with the higher extend_id, which also
    // comes last, wins; the older one would give 9 packets. Its list "100,200" has two places, so
    // 5 repeat clears are held at the second and give 200. Packets and blocks are read from
    // separate lists, so one can be replaced while the other keeps its default.
    ExtendEntry older;
    older.extend_id = 3;
    older.param_num_1 = 3;
    older.param_str_4 = "9,9";
    ExtendEntry newer = older;
    newer.extend_id = 7;
    newer.param_str_3 = "Well analysed";
    newer.param_str_4 = "100,200";
    const ExtendEntry entries[] = {older, newer};
    const scene::TotalBonus bonus = scene::GetSkillAnalyzerBonusFor(5, entries, TextLanguage::English);
    EXPECT_EQ(bonus.packets, 200);
    EXPECT_EQ(bonus.blocks, 128) << "a list without digits keeps the defaults";
    EXPECT_EQ(bonus.name, "Well analysed");
}

// A list is read as runs of digits, and whatever stands between them only separates: "a12;;7 x
// 300" gives 12, 7 and 300, with no zero for the empty place. Reading stops after 16 numbers, so a
// list of 18 loses its last two.
TEST(TotalResult, BonusListsAndEventOrder) {
    EXPECT_EQ(scene::ReadBonusList("a12;;7 x 300"), (std::vector<int>{12, 7, 300}));
    EXPECT_TRUE(scene::ReadBonusList("none").empty());
    EXPECT_EQ(scene::ReadBonusList("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18").size(), 16u);

    // param_num_1 tells the sorts of entry apart: 2 is an event bonus and 1 the first-play bonus.
    // The event list therefore leaves out the third entry, and it is ordered by extend_id, so 4
    // comes before 9 although it was passed second.
    ExtendEntry first;
    first.extend_id = 9;
    first.param_num_1 = 2;
    first.param_num_2 = 30;
    first.param_str_3 = "Late";
    ExtendEntry second = first;
    second.extend_id = 4;
    second.param_str_3 = "Early";
    ExtendEntry firstPlay;
    firstPlay.param_num_1 = 1;
    firstPlay.param_num_3 = 50;
    const ExtendEntry entries[] = {first, second, firstPlay};
    const std::vector<scene::TotalBonus> events = scene::ListEventBonuses(entries, false);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Early");
    EXPECT_EQ(scene::FindFirstPlayBonus(entries)->blocks, 50);

    // A credited bonus goes to the balance and also to the counters of what was earned. All of
    // them have to move together, since the result reports the earned amounts separately from the
    // balance.
    PlayerInfo player;
    scene::CreditTotalBonus(player, 10, 20);
    EXPECT_EQ(player.gamecoinPacket, 10u);
    EXPECT_EQ(player.earnedGamecoinBlock, 20);
    EXPECT_EQ(player.creditBlocks, 20);
}

// Balances are unsigned while the earned counters are signed, so the same bonus can fit one and
// overflow the other. Each is held at the end of its own range instead of wrapping round.
TEST(TotalResult, ABonusThatWouldPassACurrencysRangeStopsAtItsEnd) {
    constexpr int kMost = std::numeric_limits<int>::max();
    // The service's skill-analyzer list may name the largest count; the play has already earned 10 packets.
    ExtendEntry skill;
    // The number is larger than an int can hold. Reading it has to stop at 2147483647, which the
    // assertion below requires before the crediting cases use it.
    skill.param_num_1 = 3;
    skill.param_str_4 = "99999999999";
    const scene::TotalBonus bonus = scene::GetSkillAnalyzerBonusFor(0, std::span(&skill, 1), TextLanguage::English);
    ASSERT_EQ(bonus.packets, kMost);
    // In the first case the balance becomes 10 + 2147483647 = 2147483657, which fits 32 unsigned
    // bits, but the earned counter already holds 10 and stops at 2147483647. In the second, taking
    // 10 blocks from a balance of 5 stops at 0, while the signed counter goes to -10. In the
    // third, the earned blocks start at 0 and reach the maximum exactly, so only the packet
    // counters are cut.
    const struct {
        int packets, blocks;
        std::uint32_t balancePackets, balanceBlocks;
        int earnedPackets, earnedBlocks;
    } cases[] = {
        {bonus.packets, 0, 10u + kMost, 5, kMost, 0},
        {0, -10, 10, 0, 10, -10},
        {kMost, kMost, 10u + kMost, 5u + kMost, kMost, kMost},
    };
    for (const auto& c : cases) {
        // A new capture for each case makes every case produce its own message; each of them cuts
        // at least one counter.
        test::LogCapture log;
        PlayerInfo player;
        player.gamecoinPacket = 10;
        player.gamecoinBlock = 5;
        player.earnedGamecoinPacket = player.creditPackets = 10;
        scene::CreditTotalBonus(player, c.packets, c.blocks);
        EXPECT_EQ(player.gamecoinPacket, c.balancePackets) << c.packets;
        EXPECT_EQ(player.gamecoinBlock, c.balanceBlocks) << c.blocks;
        EXPECT_EQ(player.earnedGamecoinPacket, c.earnedPackets) << c.packets;
        EXPECT_EQ(player.creditPackets, c.earnedPackets) << c.packets;
        EXPECT_EQ(player.earnedGamecoinBlock, c.earnedBlocks) << c.blocks;
        EXPECT_TRUE(log.Contains("passes its range")) << c.packets << " " << c.blocks;
    }
}

// Grades 0 and 1 share a symbol, and 10 is the last grade with one. An index past either end gives
// no symbol at all, so a caller has to test the result before using it.
TEST(TotalResult, TagSymbols) {
    EXPECT_EQ(ResultLabels::GetGradeSymbol(0), "grade_d");
    EXPECT_EQ(ResultLabels::GetGradeSymbol(1), "grade_d");
    EXPECT_EQ(ResultLabels::GetGradeSymbol(10), "grade_s");
    EXPECT_FALSE(ResultLabels::GetGradeSymbol(11));
    EXPECT_EQ(ResultLabels::GetTrackNumberSymbol(4), "track_num_ex");
    EXPECT_FALSE(ResultLabels::GetTrackNumberSymbol(5));
    EXPECT_FALSE(ResultLabels::GetTrackNumberSymbol(-1));
    EXPECT_EQ(ResultLabels::GetClearMarkSymbol(3), "mark_comp_ex");
}

}  // namespace

namespace {

TEST(StampSheets, WeeklySheetMasksAndCountsWeeks) {
    // A stray high bit marks nothing: the mask is cut by the weeks, not limited by their number.
    const scene::WeeklySheetState stray = scene::MakeWeeklySheetState(3, 0x80000001u, 0);
    // With three weeks the valid bits are 0b111, and 0x80000001 & 0b111 leaves 1. Taking the
    // smaller of the mask and 7 would give 7 instead, marking all three weeks and completing the
    // goal.
    EXPECT_EQ(stray.storedMask, 1u);
    EXPECT_FALSE(stray.goalComplete);

    // Nine weeks are reduced to kMostWeeks. The new mask 0b0110 holds weeks 1 and 2, counted from
    // 0, and the lowest set bit chooses the animated one.
    const scene::WeeklySheetState many = scene::MakeWeeklySheetState(9, 0, 0b0110);
    EXPECT_EQ(many.weekCount, scene::WeeklySheetState::kMostWeeks);
    EXPECT_EQ(many.animatedWeek, 1) << "only the lowest new week is animated";

    // The goal counts stored and new stamps together: 0b01 and 0b10 cover both weeks. A sheet of
    // no weeks has nothing left to stamp and is complete.
    EXPECT_TRUE(scene::MakeWeeklySheetState(2, 0b01, 0b10).goalComplete);
    EXPECT_TRUE(scene::MakeWeeklySheetState(0, 0, 0).goalComplete);

    // A sheet is full when every bit below its week count is set. From 32 weeks on, that mask
    // cannot come from shifting a 32-bit one by the count, which C++ leaves undefined, so all 32
    // bits are compared; 0x7FFFFFFF lacks the top one and is not full.
    EXPECT_TRUE(scene::IsWeeklySheetFull(3, 0b111));
    EXPECT_FALSE(scene::IsWeeklySheetFull(3, 0b011));
    EXPECT_TRUE(scene::IsWeeklySheetFull(40, 0xFFFFFFFFu)) << "32 cells or more use all 32 bits";
    EXPECT_FALSE(scene::IsWeeklySheetFull(32, 0x7FFFFFFFu));
}

// A bonus passes through three states: pending when set, released when its moment comes, and gone
// once taken. The last argument decides whether a new bonus adds to the pending one or replaces
// it, so 100 and 50 packets make 150. An item id of 0 adds no item, which leaves one reward in the
// list after two calls.
TEST(StampSheets, RewardsAddUpAndAreTakenOnce) {
    scene::StampRewardQueue queue;
    queue.SetPendingBonus(100, 0, 0, 'p', true);
    queue.SetPendingBonus(50, 20, 7, 'a', true);
    EXPECT_EQ(queue.GetPendingPackets(), 150) << "two stamped weeks both pay";
    EXPECT_EQ(queue.TakeReleasedPackets(), 0) << "nothing before it is released";
    queue.ReleaseAll();
    EXPECT_EQ(queue.TakeReleasedPackets(), 150);
    EXPECT_EQ(queue.TakeReleasedBlocks(), 20);
    queue.ReleaseAll();
    EXPECT_EQ(queue.TakeReleasedPackets(), 0) << "released twice, paid once";
    ASSERT_EQ(queue.Rewards().size(), 1u);
    EXPECT_EQ(queue.Rewards().front().itemId, 7u);

    // Releasing 1 packet while none is pending must leave nothing behind. The later release of 99
    // is limited to the 5 pending, so exactly 5 can be taken; a leftover from the first release
    // would make it 6.
    queue.ReleasePackets(1);
    queue.SetPendingBonus(5, 5, 0, 0, false);
    EXPECT_EQ(queue.GetPendingPackets(), 5) << "a replacing cell starts a new count";
    queue.ReleasePackets(99);
    EXPECT_EQ(queue.TakeReleasedPackets(), 5);
}

}  // namespace

namespace {

// Builds a prize whose groupId names the id of the prize it follows. A prize given its own id as
// group stands alone; one with id 8 and group 7 continues prize 7, which then moves to the
// collected window.
AchievementPrize Prize(int id, int group, int value) {
    AchievementPrize prize;
    prize.id = id;
    prize.groupId = group;
    prize.value = value;
    return prize;
}

/// Frames from the start of the window until it has closed again, with nothing pressed and no layout to wait for.
int FramesToShow(int count) {
    // Each prize gets its own id as group, so none is collected and all of them fill pages of the
    // ordinary window.
    std::vector<AchievementPrize> list;
    for (int id = 1; id <= count; ++id)
        list.push_back(Prize(id, id, 5));
    scene::AchievementPrizes prizes;
    prizes.SetPrizes(list);
    CAchievementComponent window;
    window.SetPrizes(prizes);
    window.Begin();
    int frames = 0;
    // The cap of 10000 frames lets a window that never closes fail the comparison instead of
    // hanging the test.
    for (; !window.IsIdle() && frames < 10000; ++frames)
        window.UpdateWindow();
    return frames;
}

// A page may cost up to 59 frames beyond kPageFrames. The second page is measured as the
// difference between seven and five prizes, which removes the cost of the first.
TEST(Achievements, EachPageStaysFor480Frames) {
    EXPECT_EQ(FramesToShow(0), 0) << "nothing to show starts nothing";
    const int onePage = FramesToShow(5);
    EXPECT_GE(onePage, CAchievementComponent::kPageFrames);
    EXPECT_LT(onePage, CAchievementComponent::kPageFrames + 60);
    const int twoPages = FramesToShow(7) - onePage;
    EXPECT_GE(twoPages, CAchievementComponent::kPageFrames) << "seven prizes make a second page";
    EXPECT_LT(twoPages, CAchievementComponent::kPageFrames + 60);
    // The scale is a percentage: 380 * 100 / 500 = 76. A line of exactly 380 still fits and stays
    // at 100; only a longer one is narrowed.
    EXPECT_EQ(CAchievementComponent::GetLineScale(500), 76) << "a line of 500 pixels is narrowed into 380";
    EXPECT_EQ(CAchievementComponent::GetLineScale(380), 100);
}

TEST(Achievements, SeriesGoToTheCollectedWindowAndEveryPrizePaysOnce) {
    // 26 steps of one series: each but the last is followed by the next, so 25 are collected.
    std::vector<AchievementPrize> series;
    for (int id = 1; id <= 26; ++id)
        series.push_back(Prize(id, id - 1, 10));
    // Prize 26 has no successor and is the one left on the ordinary pages. Granting covers both
    // lists, 26 prizes of 10 each making 260, and marks them as granted, so calling it again adds
    // nothing.
    scene::AchievementPrizes prizes;
    prizes.SetPrizes(series);
    EXPECT_EQ(prizes.GetPrizes().size(), 1u);
    EXPECT_EQ(prizes.GetBulk().size(), 25u);
    EXPECT_TRUE(prizes.HasPrizes());
    EXPECT_EQ(prizes.GrantAll(), 260) << "the collected prizes are granted too";
    EXPECT_EQ(prizes.GrantAll(), 0) << "and only once";

    // SetPrizes replaces the former list, including its collected part; the 25 prizes from before
    // must not remain in the bulk.
    std::vector<AchievementPrize> few;
    for (int id = 1; id <= 7; ++id)
        few.push_back(Prize(id, id, 5));
    prizes.SetPrizes(few);
    EXPECT_TRUE(prizes.GetBulk().empty());
    EXPECT_EQ(prizes.GetPageSize(), 5) << "seven prizes show as pages of 5 and 2";

    // The titles have ids 100 to 124, each following the one before.
    AchievementPrize title = Prize(30, 30, 12);
    title.kind = AchievementPrize::Kind::TitlePart;
    std::vector<AchievementPrize> titles(25, title);
    for (int i = 0; i < 25; ++i)
        titles[static_cast<std::size_t>(i)].id = 100 + i, titles[static_cast<std::size_t>(i)].groupId = 99 + i;
    // This prize follows title 124, the last of the 25. Without it that title would have no
    // successor and would stay out of the collected window, leaving 24 there.
    titles.push_back(Prize(200, 124, 0));
    prizes.SetPrizes(titles);
    EXPECT_EQ(prizes.CountShownBulkLines(), 20) << "of 25 collected titles 20 show";
}

}  // namespace

namespace {

// A size that is not supported is stored as 0 instead of being moved to the nearest valid one: 29
// becomes 0, not 30.
TEST(StampSheets, SizesAndTheWindowOfALargeSheet) {
    for (const int size : {1, 3, 4, 5, 10, 15, 20, 25, 30, 31, 64, 100})
        EXPECT_EQ(scene::StoreStampSheetSize(size), size) << size;
    for (const int size : {0, 2, 6, 7, 9, 11, 29, 101, -5})
        EXPECT_EQ(scene::StoreStampSheetSize(size), 0) << size;
    EXPECT_STREQ(scene::GetStampSheetSymbol(10), "stamp_every_5");
    EXPECT_STREQ(scene::GetStampSheetSymbol(64), "stamp_every_1");
    // For 100 cells the offset stops at 100 - 30 = 70, so the window never runs past the end, and
    // near the start it stays at 0. In between, cell 42 lies 12 cells behind offset 30, which in
    // rows of five is the third row. A sheet of 30 fits and does not move.
    EXPECT_EQ(scene::GetStampWindowOffset(100, 97), 70);
    EXPECT_EQ(scene::GetStampWindowOffset(100, 3), 0);
    EXPECT_EQ(scene::GetStampWindowOffset(100, 42), 30) << "the stamp lies in the third row";
    EXPECT_EQ(scene::GetStampWindowOffset(30, 29), 0);
}

}  // namespace

namespace {

// The grant gives the name, 31, while the level is the higher of the stored 6 and the granted 4.
// The achievement is kept in hundredths of a percent and cut, not rounded: 9876 shows as 98.
TEST(SkillAnalyzer, AClearOffersTheCourseName) {
    const scene::SkillName current{5, 20, 0};
    const scene::CourseOutcome cleared = scene::MakeCourseOutcome(current, 6, {4, 31, 0}, 2, 9876);
    EXPECT_TRUE(cleared.offered);
    EXPECT_EQ(cleared.result, (scene::SkillName{6, 31, 0})) << "the stored level stays when it is higher";
    EXPECT_EQ(cleared.displayed.level, 6);
    EXPECT_EQ(cleared.achievementPercent, 98);
    EXPECT_TRUE(scene::AsksForSkillName(cleared));

    // The same grant with its third value at 1 skips the comparison with the stored level, so 4
    // stands although 6 is stored.
    const scene::CourseOutcome god = scene::MakeCourseOutcome(current, 6, {4, 31, 1}, 3, 0);
    EXPECT_EQ(god.result.level, 4) << "the god set grants its own level";

    // Clear grade 1 is a failure. The grant is still passed in, but the result stays an empty name
    // and the player is not asked.
    const scene::CourseOutcome failed = scene::MakeCourseOutcome(current, 6, {4, 31, 0}, 1, 0);
    EXPECT_FALSE(failed.offered);
    EXPECT_EQ(failed.result, scene::SkillName{});
    EXPECT_FALSE(scene::AsksForSkillName(failed));
}

TEST(TotalResult, BonusDescriptionsGiveClipsTheirPictures) {
    using Directives = std::vector<scene::TextureDirective>;
    EXPECT_EQ(scene::ReadTextureDirectives("t:icon_usr/ev_icon01 t:bg_usr/ev_bg02"),
              (Directives{{"icon_usr", "ev_icon01"}, {"bg_usr", "ev_bg02"}}));
    // The entry with an empty clip name is dropped. After "t:d/" the leading blank is skipped and
    // the texture becomes "t:e/". The search then goes on right behind the slash of "d/", not
    // behind that texture, so the same characters are read again as a directive of their own and
    // give clip e the texture f.
    EXPECT_EQ(scene::ReadTextureDirectives("An event t:a/b,c\nt:/x t:d/ t:e/ f"),
              (Directives{{"a", "b,c"}, {"d", "t:e/"}, {"e", "f"}}))
        << "a texture runs to a blank after the blanks that lead it; a clip's name may not be empty";
    // The two lengths are handled differently: a clip name of 128 characters drops the whole
    // directive, while a texture name that is too long is cut to 127 and kept.
    EXPECT_TRUE(scene::ReadTextureDirectives("t:" + std::string(128, 'c') + "/x").empty());
    EXPECT_EQ(scene::ReadTextureDirectives("t:c/" + std::string(130, 'x')).at(0).texture.size(), 127u);
    EXPECT_TRUE(scene::ReadTextureDirectives("").empty());
}

using CourseReplay = test::SkillCourseTest;

// The loaded result holds an earlier clear of the course, and this credit's record is raised into
// it before the outcome is read. An outcome taken from the stored best would therefore report a
// clear. The percentage comes from this play as well: (1 + 0.5) / 3 is 50.
TEST_F(CourseReplay, AFailedReplayOfAClearedCourseIsAFailure) {
    Offer(Course(3, 5, 10));
    Load(Result(3, 5, 3, 15000));
    gamedata::GetPlayerInfo().skillNameId = 9;
    SelectSkillCourse(5, 3, 0);
    Play(gamedata::ClearType::Complete, 9500000);
    Play(gamedata::ClearType::Crash, 0, 0.5f);
    gamedata::RaiseSkillCourseRecords(BuildCourseRecord());

    const scene::CourseOutcome outcome = scene::ReadCourseOutcome();
    EXPECT_EQ(outcome.clearGrade, 1) << "the record's best clear is not this credit's";
    EXPECT_EQ(outcome.achievementPercent, 50) << "one track and a half of three";
    EXPECT_FALSE(outcome.offered);
    EXPECT_EQ(outcome.grant, (scene::SkillName{10, 10, 0}));
}

}  // namespace

namespace {

// The count is limited, not shortened: 12345 shows 9999 instead of some four of its digits. Small
// counts are not padded.
TEST(TotalResult, TicketCountsStopAtFourDigits) {
    EXPECT_EQ(scene::FormatTicketCount(12345), "[sz:36][c:ffffff][ol:5][olc:000000]9999");
    EXPECT_EQ(scene::FormatTicketCount(7), "[sz:36][c:ffffff][ol:5][olc:000000]7");
}

}  // namespace

namespace {

class WeeklyRanking : public test::GameDataTest {
protected:
    void SetUp() override {
        BootWithMusics(R"(<music id="87"><info><title_name>Inkwell Sunrise</title_name></info></music>)");
    }
};

TEST_F(WeeklyRanking, ShowsOnlyWhatImproved) {
    gamedata::GameData<CCommonGameData>().weeklyMusics = {{7, 87, 100, 200}};
    // The track result has raised the best to this credit's 950 already; the service knew 900.
    gamedata::GetPlayerInfo().weeklyMusics = {{7, 87, 2, 950, 4, 4, 0, 900}};
    // The gain is measured against the 900 the service knew. Measured against the player's raised
    // best of 950 it would be zero and the line would vanish. A score equal to the known one gives
    // no line, and a chart without an entry counts from 0.
    const std::optional<scene::WeeklyRankingLine> line = scene::BuildWeeklyRankingLine({7, 87, 2, 950, 4});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->score, "950 (+50)");
    EXPECT_EQ(line->rank, 4);
    EXPECT_FALSE(scene::BuildWeeklyRankingLine({7, 87, 2, 900, 4})) << "no better than before";
    EXPECT_EQ(scene::BuildWeeklyRankingLine({7, 87, 1, 700, 9})->score, "700 (+700)") << "a first play of a chart";
    EXPECT_FALSE(scene::BuildWeeklyRankingLine({7, 88, 2, 950, 4})) << "not this week's music";
}

TEST_F(WeeklyRanking, PlacesTheScoreAndTheRankByTheirWidth) {
    // 2026-01-15 05:00 to 2026-01-22 05:00.
    scene::WeeklyRankingLine line{"950 (+50)", "950 [c:fff000](+50)", 1, 87, 2, 1768453200, 1769058000};
    const scene::WeeklyRankingTexts texts = scene::FormatWeeklyRankingTexts(line, "Inkwell Sunrise", "EXH");
    // The bracket in front of EXH is doubled because a single one opens a tag in this markup.
    EXPECT_EQ(texts[1], " [br:10][f:12][sz:22]Inkwell Sunrise [[EXH][br:110]　"_sjis);
    // Hours take two columns, so 5 is led by a second blank. 1768453200 is 05:00 in UTC, and the
    // text shows that same hour.
    EXPECT_THAT(texts[2], testing::HasSubstr("[c:fff000]2026/01/15  5:00 "));
    EXPECT_THAT(texts[2], testing::EndsWith("2026/01/22  5:00"));
    EXPECT_THAT(texts[4], testing::HasSubstr("950 [c:fff000](+50) [br:16] [posx:-158]"));
    // "1 位" is four bytes in code page 932.
    EXPECT_THAT(texts[5], testing::HasSubstr("[c:FFFFFF:FFFFFF:FFEEAA:E6B422]1 "));
    // The shift is 24 for each whole pair of bytes: four bytes give 2 * 24 = 48. Three bytes, as
    // in the Korean text further down, count as one pair and give 24.
    EXPECT_THAT(texts[5], testing::HasSubstr("[posx:-48]"));
    // Rank 1 has a colour tag in front of its figure; at rank 12 the figure follows the line break
    // directly.
    line.rank = 12;
    EXPECT_THAT(scene::FormatWeeklyRankingTexts(line, "", "EXH")[5], testing::HasSubstr("[br:16]12 "));
    EXPECT_THAT(texts[0], testing::EndsWith("[br:260] "));
}

/// With the built data set, whose table translates the window's texts.
class WeeklyRankingLanguage : public test::GameDataTest {
protected:
    WeeklyRankingLanguage() : GameDataTest(test::Sandbox::Data::Built) {}
};

TEST_F(WeeklyRankingLanguage, FollowsTheRegion) {
    scene::WeeklyRankingLine line{"950 (+50)", "950 [c:fff000](+50)", 1, 87, 2, 1768453200, 1769058000};
    // The region has to be set before the texts are formatted, as the function takes no language
    // argument and chooses the texts during the call.
    SetRegion('A');
    const scene::WeeklyRankingTexts english = scene::FormatWeeklyRankingTexts(line, "Inkwell Sunrise", "EXH");
    EXPECT_THAT(english[0], testing::HasSubstr("New best in the score attack!"));
    EXPECT_THAT(english[0], testing::EndsWith("[br:260] ")) << "the rolling figures still line up under it";
    EXPECT_THAT(english[2], testing::HasSubstr("2026/01/15  5:00 - 2026/01/22  5:00"));
    EXPECT_THAT(english[3], testing::HasSubstr("Your score[br:16]Your rank"));
    // "No.1" is as wide as "1 位", so the rank keeps its place.
    EXPECT_THAT(english[5], testing::HasSubstr("No.1 [posx:-48]"));
    SetRegion('J');
    const scene::WeeklyRankingTexts japanese = scene::FormatWeeklyRankingTexts(line, "Inkwell Sunrise", "EXH");
    EXPECT_THAT(japanese[3], testing::HasSubstr("現在のスコア"_sjis));
    EXPECT_THAT(japanese[5], testing::HasSubstr("1 位"_sjis));
    // "1위" is three bytes in code page 949, behind the tag of its font, which it closes before the line's ideographic
    // space.
    SetRegion('K');
    const std::string korean = scene::FormatWeeklyRankingTexts(line, "Inkwell Sunrise", "EXH")[5];
    EXPECT_THAT(korean, testing::HasSubstr("[f:14]1"));
    EXPECT_THAT(korean, testing::HasSubstr("[/f] [posx:-24]　"_sjis));
}

}  // namespace

namespace {

// Only "%d" is replaced, wherever it occurs; "%s" stays as it is. The event text must not be used
// as a printf format, where "%s" would read an argument that was never passed. The result is cut
// to 1023 characters.
TEST(TotalResult, ExtendEventTextTakesItsNumber) {
    EXPECT_EQ(scene::InsertExtendEventNumber("You gave %d lanterns, 100%s", 12), "You gave 12 lanterns, 100%s");
    EXPECT_EQ(scene::InsertExtendEventNumber("%d%d", 3), "33");
    EXPECT_EQ(scene::InsertExtendEventNumber(std::string(1100, 'a'), 1).size(), 1023u);
}

}  // namespace

namespace {

/// The frames of the count up to the one in which it ends.
int FramesToFill(int target) {
    // The only state carried from frame to frame is the shown value, which is fed back into the
    // next step. The loop relies on the gauge reporting its end, as it has no cap.
    scene::CourseGaugeFrame frame;
    int frames = 0;
    for (; !frame.ended; ++frames)
        frame = scene::StepCourseGauge(frame.shown, target);
    EXPECT_EQ(frame.shown, target);
    return frames;
}

// A level without a row of its own shows 0 instead of its raw number, on both sides of the range.
TEST(SkillAnalyzer, TheCourseLevelShowsTheNumberOfItsSkillLevelRow) {
    const std::pair<int, int> levels[] = {{1, 1}, {11, 11}, {15, 0}, {40, 0}, {-1, 0}};
    for (const auto& [level, shown] : levels)
        EXPECT_EQ(scene::GetCourseLevelNumber(level), shown) << level;
}

// The count takes several single steps a frame, three towards 100 and two towards 99, and ends in
// the step that already finds the target. For 100, 33 frames reach 99 and the 34th takes one step
// and finds the end. For 4, two frames use up all their steps on the way, so a third is needed.
TEST(SkillAnalyzer, CourseGaugeCountsUpAndEndsInTheFrameThatFindsTheTarget) {
    EXPECT_EQ(FramesToFill(100), 34);
    EXPECT_EQ(FramesToFill(99), 50);
    EXPECT_EQ(FramesToFill(0), 1) << "nothing to count";
    EXPECT_EQ(FramesToFill(4), 3) << "the last step of a frame leaves the end to the next";
}

}  // namespace

namespace {

TEST(TotalResult, ArenaRewardRowsByStartAndBattle) {
    using enum ArenaMatchingMode;
    using Rows = std::vector<int>;
    // The row of the start comes first, then the row of the battle's kind. The second depends on
    // the game mode as well: a normal game with MegamixRank left as its kind gets the start's row
    // alone. ArenaUltimate adds no row although SingleUltimate adds 12, and a start of None gives
    // an empty list.
    const struct {
        gamedata::StartType start;
        gamedata::GameMode mode;
        ArenaMatchingMode kind;
        Rows expected;
    } cases[] = {
        {gamedata::StartType::Light, gamedata::GameMode::Normal, ArenaLocal, {0}},
        {gamedata::StartType::SingleLight, gamedata::GameMode::Normal, ArenaLocal, {14}},
        {gamedata::StartType::SingleStandard, gamedata::GameMode::Normal, ArenaLocal, {15}},
        {gamedata::StartType::None, gamedata::GameMode::Normal, ArenaLocal, {}},
        {gamedata::StartType::ArenaLight, gamedata::GameMode::ArenaBattle, ArenaFree, {6, 8}},
        {gamedata::StartType::ArenaStandard, gamedata::GameMode::ArenaBattle, ArenaLocalUltimate, {7, 9}},
        {gamedata::StartType::SingleLight, gamedata::GameMode::SingleBattle, SingleRank, {14, 10}},
        {gamedata::StartType::ArenaStandard, gamedata::GameMode::ArenaBattle, ArenaRank, {7, 11}},
        {gamedata::StartType::ArenaLight, gamedata::GameMode::ArenaBattle, ArenaUltimate, {6}},
        {gamedata::StartType::SingleStandard, gamedata::GameMode::SingleBattle, SingleUltimate, {15, 12}},
        {gamedata::StartType::MegamixBattle, gamedata::GameMode::MegamixBattle, MegamixEnjoy, {5, 16}},
        {gamedata::StartType::MegamixBattle, gamedata::GameMode::MegamixBattle, MegamixRank, {5, 17}},
        {gamedata::StartType::Standard, gamedata::GameMode::Normal, MegamixRank, {1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scene::GetModeRewardRows(c.start, c.mode, c.kind), c.expected)
            << static_cast<int>(c.start) << " " << static_cast<int>(c.mode) << " " << static_cast<int>(c.kind);
    }
}

}  // namespace

namespace {

class CreditAchievements : public test::GameDataTest {
protected:
    CreditAchievements() : test::GameDataTest(test::Sandbox::Data::Built) {}
};

TEST_F(CreditAchievements, ATargetDefeatedInThisCreditCountsAtOnce) {
    constexpr int kFirstTargetAchievement = 687;
    sandbox.Put("/data/others/zevuzov_izod.xml",
                "<zevuzov_izod><entry id='1' music='90' chart='4' energy='2700'>"
                "<condition music='90' chart='0'/></entry></zevuzov_izod>");
    BootWithMusics(test::MusicXml(90, "", test::ChartXml("novice", 1) + test::ChartXml("maximum", 18, 2)));
    // The tallies as the credit found them: no target defeated yet.
    UpdatePlayerStatistics();
    // Shows that the achievement is not reached beforehand, so its appearance below can only come
    // from the unlock.
    EXPECT_THAT(scene::FindCreditAchievements(gamedata::AvailableCharts()),
                testing::Not(testing::Contains(kFirstTargetAchievement)));

    // Unlocking the chart stands for defeating its target. The statistics are not updated again
    // afterwards, so the achievement is found only if the search looks at the records themselves
    // and not just at the tallies taken earlier.
    gamedata::GameData<CMusicRecordGameData>().GetChartRecord(90, gamedata::kChartMaximum)->unlockState =
        gamedata::UnlockState::Unlocked;
    EXPECT_THAT(scene::FindCreditAchievements(gamedata::AvailableCharts()), testing::Contains(kFirstTargetAchievement));
}

}  // namespace
