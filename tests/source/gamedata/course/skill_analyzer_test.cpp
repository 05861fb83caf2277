/*
 * Checks skill courses from the offered list to the saved play, through the helpers of the
 * fixture. Offer reads a list of course nodes, Load reads a player's results and returns the
 * records, and the tests then ask those records for levels, states and summaries. Courses are
 * offered before results are loaded, because a level's state is judged against the courses that
 * exist for it. Course and Result both start with season and course number; Course goes on with
 * level, music, chart and skill type, Result with medal, achievement rate and skill type.
 */
#include <array>

#include "gamedata/adventure/mission_charts.h"
#include "gamedata/course/course_result.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/player/player_info.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "tests/support/skill_course_rig.h"

namespace {

using test::Xml;

using SkillAnalyzerTest = test::SkillCourseTest;

TEST_F(SkillAnalyzerTest, RefusesCoursesThatCannotBePlayed) {
    // Each of the first six refused courses breaks one rule: music 999, chart -1, chart 1, season
    // -1, season 64, course 0. Course(3, 5, 2) is kept. Course(7, 5, 2) differs from it only in a
    // season that other tests play, yet it is missing too, because it follows the empty info node,
    // where reading ends.
    EXPECT_FALSE(Offer(Course(3, 1, 1, 999) + Course(3, 2, 1, 87, -1) + Course(3, 3, 1, 87, 1) + Course(-1, 4, 1) +
                       Course(64, 4, 1) + Course(3, 0, 1) + Course(3, 5, 2) + "<info/>" + Course(7, 5, 2)));
    const auto& data = gamedata::GameData<CSkillAnalyzerCourseData>();
    const auto& seasons = data.GetCourseDatabase(0)->GetSeasons();
    ASSERT_EQ(seasons.size(), 1u);
    ASSERT_EQ(seasons.at(3).size(), 1u);
    EXPECT_EQ(seasons.at(3).at(5).clearRate, 4464);
    // The courses refused for their own values are all of level 1, and some name this very chart.
    // Finding it under level 1 would mean that a refused course had still left its chart behind.
    EXPECT_TRUE(data.IsCourseChartOfLevel(2, 87, 0));
    EXPECT_FALSE(data.IsCourseChartOfLevel(1, 87, 0));
}

// An adventure mission for a course's music takes every chart of a music that some course plays.
TEST_F(SkillAnalyzerTest, AMusicThatACoursePlaysIsACoursesMusicInEveryChart) {
    using PawletAdventure::IsChartOfMission, PawletAdventure::MissionKind;
    // The course plays only the novice chart of music 87, so a yes for the maximum chart below can
    // come only from the music.
    ASSERT_TRUE(Offer(Course(3, 5, 10, 87, gamedata::kChartNovice)));
    MusicInfoEntry music;
    music.id = 87;
    for (const int chart : {gamedata::kChartNovice, gamedata::kChartMaximum})
        EXPECT_TRUE(IsChartOfMission(MissionKind::SkillAnalyzerMusic, 0, "", music, chart)) << chart;
    music.id = 88;
    EXPECT_FALSE(IsChartOfMission(MissionKind::SkillAnalyzerMusic, 0, "", music, gamedata::kChartNovice));
}

// A season limit of 0 to 63 looks at that season alone, any other at them all; a course is found in its newest season,
// in its summary, or in season 0.
TEST_F(SkillAnalyzerTest, ASeasonLimitAndALookupPickTheirSeason) {
    // Course 5 is in seasons 0 and 63 with different levels and rates, so each answer below tells
    // which season it came from. Level 14 exists in season 9 alone: limits -1 and 64 find it,
    // while limit 63 stops at 12.
    Offer(Course(0, 5, 10) + Course(9, 6, 14) + Course(63, 5, 12));
    auto& records = Load(Result(0, 5, 2, 11000) + Result(9, 6, 2, 12000) + Result(63, 5, 2, 13000));
    const struct {
        int limit;
        int highest;
    } limits[] = {{-1, 14}, {0, 10}, {9, 14}, {63, 12}, {64, 14}};
    for (const auto& c : limits)
        EXPECT_EQ(records.GetHighestClearedLevel(true, gamedata::SkillRecordKind::Stored, c.limit), c.highest)
            << c.limit;

    const struct {
        gamedata::CourseLookup lookup;
        int rate;
    } lookups[] = {{gamedata::CourseLookup::NewestSeason, 13000},
                   {gamedata::CourseLookup::Summary, 13000},
                   {gamedata::CourseLookup::FirstSeason, 11000}};
    for (const auto& c : lookups) {
        SkillCourseRecord* record = records.GetRecordOfCourse(c.lookup, 5);
        ASSERT_NE(record, nullptr) << static_cast<int>(c.lookup);
        EXPECT_EQ(record->GetCurrent().achievementRate, c.rate) << static_cast<int>(c.lookup);
    }
}

TEST_F(SkillAnalyzerTest, ALevelsStateNeedsAClearInTheNewSeason) {
    // Level 10 has one course in each of two seasons, and season 7 is the new one. A rate of 20000
    // in season 3 alone therefore gives None. Mastering needs 15000 in both: 14999 in season 3
    // leaves the level at AllCleared, although season 7 reaches 15000.
    Offer(Course(3, 5, 10) + Course(7, 5, 10));
    const struct {
        std::string results;
        gamedata::SkillLevelState state;
    } cases[] = {
        {Result(3, 5, 2, 20000), gamedata::SkillLevelState::None},
        {Result(7, 5, 2, 20000, 2) + Result(7, 5, 2, 20000), gamedata::SkillLevelState::Cleared},
        {Result(3, 5, 2, 14999) + Result(7, 5, 2, 15000), gamedata::SkillLevelState::AllCleared},
        {Result(3, 5, 2, 15000) + Result(7, 5, 2, 15000), gamedata::SkillLevelState::AllMastered},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Load(c.results).GetLevelState(10, gamedata::SkillRecordKind::Current), c.state) << c.results;

    // The second result has a lower medal and a rate one above the limit of 20000, so neither
    // enters the summary, which keeps 3 and 12000 from season 3. The limit of 70 used next lies
    // outside 0 to 63 and takes in all seasons.
    auto& records = Load(Result(3, 5, 3, 12000) + Result(7, 5, 1, 20001));
    EXPECT_EQ(records.GetHighestClearedLevel(true, gamedata::SkillRecordKind::Stored, 70), 10);
    EXPECT_EQ(records.GetHighestClearedLevel(false, gamedata::SkillRecordKind::Stored, 70), 0);
    const SkillCourseBlock& best = records.GetRecordOfCourse(gamedata::CourseLookup::Summary, 5)->GetCurrent();
    EXPECT_EQ(best.clearType, 3);
    EXPECT_EQ(best.achievementRate, 12000);
    // Season 3 holds a clear of level 10; season 7 only a played course, whose medal 1 is no clear.
    EXPECT_TRUE(records.HasRecord(3, 5));
    EXPECT_FALSE(records.HasRecord(4, 5));
    EXPECT_FALSE(records.HasRecord(3, 6));
    EXPECT_EQ(records.GetHighestClearedLevel(true, gamedata::SkillRecordKind::Stored, 3), 10);
    EXPECT_EQ(records.GetHighestClearedLevel(true, gamedata::SkillRecordKind::Stored, 7), 0);
    EXPECT_TRUE(records.HasClearInSeason(3, gamedata::SkillRecordKind::Stored));
    // A played course is enough for this call, even with medal 1, while IsLevelClearedInSeason
    // below says no for the same season. The two cannot replace each other.
    EXPECT_TRUE(records.HasClearInSeason(7, gamedata::SkillRecordKind::Stored));
    EXPECT_FALSE(records.HasClearInSeason(4, gamedata::SkillRecordKind::Stored));
    EXPECT_TRUE(records.IsLevelClearedInSeason(3, 10, gamedata::SkillRecordKind::Stored));
    EXPECT_FALSE(records.IsLevelClearedInSeason(3, 11, gamedata::SkillRecordKind::Stored));
    EXPECT_FALSE(records.IsLevelClearedInSeason(7, 10, gamedata::SkillRecordKind::Stored));
}

// Mastering the courses of a level takes the achievement rate of its row, by skill type: from level 12 17000 or 18000,
// at 11 16000 or 17000, at 10 15000 or 16000, below 13000 or 15000.
TEST_F(SkillAnalyzerTest, MasteringALevelTakesTheRateOfItsRow) {
    const struct {
        int skillType, level, rate;
    } rows[] = {{0, 13, 17000}, {0, 12, 17000}, {0, 11, 16000}, {0, 10, 15000}, {0, 9, 13000}, {0, 1, 13000},
                {1, 13, 18000}, {1, 12, 18000}, {1, 11, 17000}, {1, 10, 16000}, {1, 9, 15000}, {1, 1, 15000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.skillType << ", level " << row.level);
        ASSERT_TRUE(Offer(Course(7, 5, row.level, 87, 0, row.skillType)));
        // Every call loads the results afresh, so the two rates of a row are judged independently.
        // The level has a single course here, which makes its rate decide alone: for type 0 and
        // level 13, 16999 is AllCleared and 17000 is AllMastered.
        const auto state = [&](int rate) {
            return Load(Result(7, 5, 2, rate, row.skillType), row.skillType)
                .GetLevelState(row.level, gamedata::SkillRecordKind::Current);
        };
        EXPECT_EQ(state(row.rate - 1), gamedata::SkillLevelState::AllCleared);
        EXPECT_EQ(state(row.rate), gamedata::SkillLevelState::AllMastered);
    }

    // The course's summary keeps its best medal, up to the last medal, 4, and its best rate, up to 20000.
    Offer(Course(3, 5, 10) + Course(7, 5, 10));
    // Medal 5 and rate 20001 are each one past the limit. They are left out rather than cut down
    // to 4 and 20000, so the summary shows season 3's values.
    const struct { int medal, rate, bestMedal, bestRate; } summaries[] = {{4, 20000, 4, 20000}, {5, 20001, 3, 12000}};
    for (const auto& c : summaries) {
        auto& records = Load(Result(3, 5, 3, 12000) + Result(7, 5, c.medal, c.rate));
        const SkillCourseBlock& best = records.GetRecordOfCourse(gamedata::CourseLookup::Summary, 5)->GetCurrent();
        EXPECT_EQ(best.clearType, c.bestMedal) << c.medal;
        EXPECT_EQ(best.achievementRate, c.bestRate) << c.rate;
    }
}

// A course node with a field missing fails the reply; the records before it stay.
TEST_F(SkillAnalyzerTest, ACourseWithAFieldMissingFailsTheReply) {
    Offer(Course(7, 5, 10) + Course(7, 6, 10));
    auto& records = gamedata::GameData<SkillAnalyzerGameData>();
    // The second node has only its season and course number. The first is complete and is read
    // before the failure, which is why its 12000 can be asked for afterwards.
    EXPECT_FALSE(records.ReadLoadReply(
        Reply(Xml({{"skill", Result(7, 5, 2, 12000) + Xml("course", {{"ssnid", 7}, {"crsid", 6}})}}))));
    EXPECT_EQ(records.GetRecordDatabase(0)->GetRecord(7, 5)->GetCurrent().achievementRate, 12000);
}

// A play raises the current block alone: the state before the play stays in the block before it, and the level's
// state read with any other kind is the current one.
TEST_F(SkillAnalyzerTest, APlayRaisesTheCurrentBlockAndKeepsTheOneBefore) {
    Offer(Course(7, 5, 10));
    auto& records = Load(Result(7, 5, 2, 12000));
    SkillCourseRecord* record = records.GetRecord(7, 5);
    ASSERT_NE(record, nullptr);
    // Level 10 is mastered from 15000, so raising 12000 to it changes the state only for the kinds
    // that read the current block. Writing through GetCurrent needs no new load.
    record->GetCurrent().achievementRate = 15000;
    const struct {
        gamedata::SkillRecordKind kind;
        gamedata::SkillLevelState state;
    } kinds[] = {{gamedata::SkillRecordKind::Stored, gamedata::SkillLevelState::AllCleared},
                 {gamedata::SkillRecordKind::BeforePlay, gamedata::SkillLevelState::AllCleared},
                 {gamedata::SkillRecordKind::Current, gamedata::SkillLevelState::AllMastered},
                 {gamedata::SkillRecordKind{3}, gamedata::SkillLevelState::AllMastered}};
    for (const auto& c : kinds)
        EXPECT_EQ(records.GetLevelState(10, c.kind), c.state) << static_cast<int>(c.kind);
}

TEST_F(SkillAnalyzerTest, SavesTheCourseThatWasPlayed) {
    const auto& records = gamedata::GameData<SkillAnalyzerGameData>();
    // The node is written through although it is const, and the same one is used again for the
    // save that succeeds below. The first attempt is refused because no course has been played
    // yet.
    const platform::PropertyNode request = Reply("");
    EXPECT_FALSE(records.WriteSaveRequest(request));

    gamedata::GetCreditState().gameMode = gamedata::GameMode::SkillAnalyzer;
    PlayerInfo& player = gamedata::GetPlayerInfo();
    player.ztcId = "ENTRY";
    player.selectedCourseSeason = 7;
    player.selectedCourseId = 5;
    ASSERT_TRUE(ApplyChampionshipCourses(7, std::array{4, 5}));
    // One completed track and one crash at 0.5 give 5000, while the three cleared tracks further
    // down give 15000.
    Play(gamedata::ClearType::Complete, 9400000);
    Play(gamedata::ClearType::Crash, 0, 0.5f);
    EXPECT_EQ(GetCourseRate(), 5000);

    // Forgets the two tracks above; otherwise their score would count towards the saved course.
    gamedata::GetStageResults().Reset();
    for (const gamedata::ClearType clear :
         {gamedata::ClearType::Complete, gamedata::ClearType::UltimateChain, gamedata::ClearType::Perfect})
        Play(clear, 9500000);
    ASSERT_TRUE(records.WriteSaveRequest(request));
    // The score is the sum of the three tracks, 3 times 9500000. The track nodes keep the order of
    // play, so index 2 is the perfect one.
    EXPECT_EQ(request.Get("course/sc"), 28500000);
    EXPECT_EQ(request.Get("course/ct"), 2);
    EXPECT_EQ(request.Get("course/ar"), 15000);
    EXPECT_EQ(request.All("course/tr").at(2).Get("ct"), 5);
    EXPECT_EQ(request.GetText("course/ztc_id"), "ENTRY");
    // The championship list is shared by the whole program, so it is emptied again for the tests
    // that follow.
    gamedata::GetChampionshipCourseList() = {};
}

}  // namespace
