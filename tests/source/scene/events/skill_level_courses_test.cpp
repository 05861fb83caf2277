/*
 * Checks how courses are sorted into slots by mode and level, and how the selection over those
 * slots opens, moves and falls back. The first tests call free functions for levels, saved values,
 * dot positions and glides, with no game data. The rest use a fixture that offers a course list as
 * a server reply; SkillLevelCourses then needs Build to fill its slots and SetLevel to choose one
 * before the cursor calls mean anything. The course and player data are shared state, so a test
 * sets the player's level before Build and builds again after offering new courses.
 */
#include "scene/events/course/skill_level_courses.h"
#include "assets/pictures/jacket_loader.h"
#include "gamedata/course/course_result.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/player/player_info.h"
#include "platform/math/random.h"
#include "tests/support/game_data_fixture.h"

// Which courses the course select lists, where it opens and how its selection moves.

namespace {

using namespace SkillLevelSelect;
using test::Xml;

TEST(SkillLevelCourses, OpensAtTheSavedLevelOrTheNearestLowerOne) {
    const LevelSet levels = {1, 3, 4, 13};
    const struct {
        int saved;
        int expected;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {7, 4}, {12, 4}, {13, 13}, {14, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(FindOpeningLevel(levels, c.saved), c.expected) << c.saved;
    // With nothing at or below the saved level the result is the constant 1, even if the set lacks
    // it: {5} with 3 saved gives 1, not 5.
    EXPECT_EQ(FindOpeningLevel({}, 9), 1);
    EXPECT_EQ(FindOpeningLevel({5}, 3), 1);
}

TEST(SkillLevelCourses, StepsOnlyBetweenLevelsThatHaveCourses) {
    const LevelSet levels = {2, 5, 9};
    // The search goes to the next level present in the set, so 5 leads to 9 and not to 6. A result
    // of 0 means there is no such level.
    EXPECT_EQ(FindNeighbourLevel(levels, 5, 1), 9);
    EXPECT_EQ(FindNeighbourLevel(levels, 5, -3), 2);
    EXPECT_EQ(FindNeighbourLevel(levels, 9, 1), 0) << "no wrap at the top";
    EXPECT_EQ(FindNeighbourLevel(levels, 2, -1), 0) << "no wrap at the bottom";
    EXPECT_EQ(FindLevelAtOrBelow(levels, 7), 5);
    EXPECT_EQ(FindLevelAtOrBelow(levels, 9), 9);
    EXPECT_EQ(FindLevelAtOrBelow(levels, 1), 0);
}

TEST(SkillLevelCourses, ReadsASavedModeOtherThanGodAsNormalAndHoldsTheLevel) {
    EXPECT_EQ(ReadSavedMode(1), kGodMode);
    for (const int saved : {0, 2, 94, -1})
        EXPECT_EQ(ReadSavedMode(saved), kNormalMode) << saved;
    // Levels are held to the range 0 to 14.
    EXPECT_EQ(ReadSavedLevel(-5), 0);
    EXPECT_EQ(ReadSavedLevel(9), 9);
    EXPECT_EQ(ReadSavedLevel(60), 14);
}

TEST(SkillLevelCourses, PlacesTheLevelDots) {
    // The positions fit a spacing of 350 / count with fractions dropped. Odd counts start at 365,
    // even counts half a spacing further right: two dots are 175 apart and start at 365 + 87.5,
    // giving 452 and 627.
    const struct {
        int count;
        std::vector<int> xs;
    } cases[] = {{1, {365}}, {2, {452, 627}}, {3, {365, 481, 598}}, {4, {408, 496, 583, 671}}};
    for (const auto& c : cases) {
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(GetLevelDotX(i, c.count), c.xs[i]) << c.count << " dots, dot " << i;
    }
}

TEST(SkillLevelCourses, GlidesAPanelInTheStatedNumberOfFrames) {
    // The frame counts are not plain distance over speed: 1770 to 540 is 1230, which at a steady
    // 80 would take 16 frames, yet 17 are expected. Work out new rows from StepGlide itself.
    const struct {
        int from, to;
        float speed;
        int frames;
    } cases[] = {{1770, 540, 80, 17}, {540, -690, 160, 8}, {1770, 0, 160, 12}, {668, 446, 80, 3}, {1255, 960, 80, 4}};
    for (const auto& c : cases) {
        Glide glide{0, c.from, c.speed};
        int frames = 0;
        // The cap of 100 makes a glide that never settles fail the count below instead of hanging
        // the test run.
        while (glide.IsMoving() && frames < 100) {
            glide = StepGlide(glide, 0, c.to);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.from << " to " << c.to << " at " << c.speed;
        EXPECT_EQ(glide.y, c.to);

        // Across the screen alike.
        Glide across{c.from, 0, c.speed};
        frames = 0;
        while (across.IsMoving() && frames < 100) {
            across = StepGlide(across, c.to, 0);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "across, " << c.from << " to " << c.to << " at " << c.speed;
        EXPECT_EQ(across.x, c.to);
    }
}

class SkillLevelCourseList : public test::GameDataTest {
protected:
    // Music 90's ADVANCED chart is not open yet.
    SkillLevelCourseList() {
        BootWithMusics(
            test::MusicXml(
                87, "", test::ChartXml("novice", 1) + test::ChartXml("advanced", 6) + test::ChartXml("exhaust", 11)) +
            test::MusicXml(
                90, "",
                test::ChartXml("novice", 2) + test::ChartXml("advanced", 7, 2, 500) + test::ChartXml("exhaust", 12)));
    }

    /// A course of NOVICE charts of music 87 but the second, which is `music` at `chart`.
    static std::string Course(int id, int type, int level, int skillType = 0, int music = 87, int chart = 0) {
        // The level doubles as skill_name_id, so skill names read from these courses are pairs of
        // equal numbers, such as {3, 3}.
        std::string info = Xml({{"season_id", 1},
                                {"season_new_flg", 0},
                                {"course_id", id},
                                {"course_type", type},
                                {"course_name", "Course"},
                                {"skill_level", level},
                                {"skill_name_id", level},
                                {"skill_type", skillType},
                                {"matching_assist", 0},
                                {"clear_rate", 0},
                                {"avg_score", 0}});
        for (int track = 0; track < 3; ++track)
            info += Xml(
                "track",
                {{"track_no", track}, {"music_id", track == 1 ? music : 87}, {"music_type", track == 1 ? chart : 0}});
        return Xml({{"info", info}});
    }

    // Replaces the whole course list and clears the skill records, so a test can call it
    // repeatedly. ASSERT_TRUE needs a void function and on failure leaves only this helper, not
    // the calling test.
    void Offer(const std::string& courses) {
        gamedata::GameData<CSkillAnalyzerCourseData>().Reset();
        ASSERT_TRUE(
            gamedata::GameData<CSkillAnalyzerCourseData>().ReadCommonReply(Reply(Xml({{"skill_course", courses}}))));
        auto& records = gamedata::GameData<SkillAnalyzerGameData>();
        records.Reset();
        records.CommitAll();
    }

    static std::vector<int> IdsOf(const SkillLevelSlot* slot) {
        std::vector<int> ids;
        // Both branches must give one type, so the conditional yields a temporary copy of the
        // entries, which lives until the loop ends. A null slot gives an empty list, so callers
        // can't tell a missing slot from an empty one.
        for (const SkillLevelEntry& entry : slot ? slot->entries : std::vector<SkillLevelEntry>{})
            ids.push_back(entry.course->courseId);
        return ids;
    }
};

TEST_F(SkillLevelCourseList, ListsCoursesByTypeAndLevelWithTheLastOneSelected) {
    // The fourth argument makes a course a god course, as with 6. Types 3 and 2 go to the event
    // and other categories whatever their skill_level, so course 7 is not found under level 2.
    Offer(Course(1, 0, 1) + Course(2, 0, 1, 0, 90) + Course(3, 1, 3) + Course(4, 1, 4) + Course(5, 3, 0) +
          Course(6, 0, 1, 1) + Course(7, 2, 2));
    gamedata::GetPlayerInfo().skillLevel = 2;
    SkillLevelCourses courses;
    courses.Build(CourseAccess::OfPlayer());

    EXPECT_EQ(IdsOf(courses.FindSlot(kNormalMode, 1)), (std::vector<int>{1, 2}));
    EXPECT_EQ(IdsOf(courses.FindSlot(kNormalMode, 3)), (std::vector<int>{3})) << "one above the player's level";
    EXPECT_TRUE(IdsOf(courses.FindSlot(kNormalMode, 4)).empty()) << "two above it";
    EXPECT_TRUE(IdsOf(courses.FindSlot(kNormalMode, SkillCourse::kEventCategory)).empty()) << "no championship";
    EXPECT_EQ(IdsOf(courses.FindSlot(kNormalMode, SkillCourse::kOtherCategory)), (std::vector<int>{7}));
    EXPECT_EQ(IdsOf(courses.FindSlot(kGodMode, 1)), (std::vector<int>{6}));
    EXPECT_EQ(courses.FindSlot(kNormalMode, 1)->cursor, 1);

    EXPECT_EQ(CollectLevels(kNormalMode, 0, CourseAccess::OfPlayer()), (LevelSet{1, 3, SkillCourse::kOtherCategory}));
    EXPECT_TRUE(CollectLevels(kGodMode, 0, CourseAccess::OfPlayer()).empty()) << "only with the god variant";
    EXPECT_EQ(CollectLevels(kGodMode, kGodModeVariant, CourseAccess::OfPlayer()), (LevelSet{1}));

    // Built by hand instead of from the player: the level is still 2, but the flags now let the
    // championship course in, which adds the event category to the levels.
    const CourseAccess entrant{2, true, true};
    EXPECT_TRUE(IsCourseOffered(*courses.FindSlot(kNormalMode, 1)->entries[0].course, entrant));
    EXPECT_EQ(CollectLevels(kNormalMode, 0, entrant),
              (LevelSet{1, 3, SkillCourse::kEventCategory, SkillCourse::kOtherCategory}));
}

TEST_F(SkillLevelCourseList, CollectsTheSkillNamesOfALevelsOfferedCoursesEachOnce) {
    Offer(Course(1, 0, 1) + Course(2, 0, 1, 0, 90) + Course(3, 1, 3) + Course(4, 1, 4) + Course(6, 0, 1, 1));
    gamedata::GetPlayerInfo().skillLevel = 2;
    const CourseAccess access = CourseAccess::OfPlayer();
    // Courses 1 and 2 share one name, so the set holds it once.
    EXPECT_EQ(CollectSkillNames(kNormalMode, 1, access), (std::set<SkillName>{{1, 1}}));
    EXPECT_EQ(CollectSkillNames(kNormalMode, 3, access), (std::set<SkillName>{{3, 3}}));
    EXPECT_TRUE(CollectSkillNames(kNormalMode, 4, access).empty()) << "not offered";
    EXPECT_EQ(CollectSkillNames(kGodMode, 1, access), (std::set<SkillName>{{1, 1}}));
    EXPECT_TRUE(CollectSkillNames(kGodMode, 3, access).empty());
}

TEST_F(SkillLevelCourseList, ReadsTheSelectedCoursesFirstJacketAheadForTheLoadingScreenToTake) {
    CIndividualJacketLoader& jackets = CIndividualJacketLoader::GetInstance();
    SkillLevelCourses courses;
    // Nothing has been built yet, so this must do nothing rather than follow a missing selection.
    courses.ReadFirstJacketAhead();
    EXPECT_FALSE(jackets.IsReadingAhead(87, 0, assets::JacketSize::Big)) << "no course is selected";

    // Course 2 is last and therefore selected. Its tracks are 87, 90, 87, which tells the first
    // jacket apart from the second.
    Offer(Course(1, 0, 1) + Course(2, 0, 1, 0, 90, 1));
    courses.Build(CourseAccess::OfPlayer());
    ASSERT_TRUE(courses.SetLevel(kNormalMode, 1));
    courses.ReadFirstJacketAhead();
    EXPECT_TRUE(jackets.IsReadingAhead(87, 0, assets::JacketSize::Big));
    EXPECT_FALSE(jackets.IsReadingAhead(90, 1, assets::JacketSize::Big)) << "the second track is not shown";
    jackets.GetJacket(87, 0, assets::JacketSize::Big);
    EXPECT_FALSE(jackets.IsReadingAhead(87, 0, assets::JacketSize::Big)) << "the loading screen's read took it";
    // The loader is a singleton, so what it holds would otherwise carry over into later tests.
    jackets.ReleaseAll();
}

TEST_F(SkillLevelCourseList, MovesTheCursorWithoutWrappingAndKeepsLevelsWithoutCourses) {
    Offer(Course(1, 0, 2) + Course(2, 0, 2) + Course(3, 0, 2) + Course(4, 0, 2) + Course(5, 0, 5));
    SkillLevelCourses courses;
    courses.Build(CourseAccess::OfPlayer());
    ASSERT_TRUE(courses.SetLevel(kNormalMode, 2));
    EXPECT_EQ(courses.GetSelected()->course->courseId, 4);
    // GetEntry takes an offset from the cursor, not an index. The cursor is on the last of four
    // courses, so -3 is the first and -4 is already outside.
    EXPECT_EQ(courses.GetEntry(1), nullptr) << "past the end";
    EXPECT_EQ(courses.GetEntry(-4), nullptr) << "before the first";
    EXPECT_EQ(courses.GetEntry(-3)->course->courseId, 1);
    EXPECT_EQ(courses.MoveCursor(1), 0) << "at the end";
    EXPECT_EQ(courses.MoveCursor(-2), -2);
    EXPECT_EQ(courses.GetSelected()->course->courseId, 2);
    // The return value is the step asked for, not the distance covered: from course 2 the cursor
    // can move back only one place, yet -3 comes back. Zero means it did not move.
    EXPECT_EQ(courses.MoveCursor(-3), -3) << "moves as far as it can";
    EXPECT_EQ(courses.GetSelected()->course->courseId, 1);
    EXPECT_EQ(courses.MoveCursor(-1), 0);

    // A failed SetLevel leaves mode, level and cursor as they were, which the checks below rely
    // on.
    EXPECT_FALSE(courses.SetLevel(kNormalMode, 3));
    EXPECT_FALSE(courses.SetLevel(kGodMode, 2));
    EXPECT_EQ(courses.GetCurrentLevel(), 2);
    EXPECT_EQ(courses.GetSelected()->course->courseId, 1);
    EXPECT_EQ(courses.GetTrackMusicId(2), 87);
    EXPECT_EQ(courses.GetTrackMusicId(3), kNoMusic);
}

TEST_F(SkillLevelCourseList, KeepsTheCourseOfTheSameChartsOverAModeChange) {
    Offer(Course(1, 0, 3, 0, 90, 1) + Course(2, 0, 3) + Course(3, 0, 3, 1, 90, 1) + Course(4, 0, 3, 1, 90, 2));
    SkillLevelCourses courses;
    courses.Build(CourseAccess::OfPlayer());
    ASSERT_TRUE(courses.SetLevel(kNormalMode, 3));
    courses.MoveCursor(-1);
    ASSERT_EQ(courses.GetSelected()->course->courseId, 1);
    // The god slot would open on its last course, 4. Course 3 is chosen because its tracks match
    // course 1 in both music and chart.
    ASSERT_TRUE(courses.SetLevel(kGodMode, 3));
    EXPECT_EQ(courses.GetSelected()->course->courseId, 3) << "the god course with the same three charts";

    ASSERT_TRUE(courses.SetLevel(kNormalMode, 3));
    // Course 2 plays music 87 throughout and has no god counterpart, so the god slot stays on 3,
    // where the earlier match left it, and does not return to 4.
    courses.MoveCursor(1);
    ASSERT_TRUE(courses.SetLevel(kGodMode, 3));
    EXPECT_EQ(courses.GetSelected()->course->courseId, 3) << "no match: the slot keeps its own cursor";

    // The same music at another chart, or another music at the same chart, is not the same course.
    Offer(Course(1, 0, 3, 0, 90, 1) + Course(2, 0, 3, 1, 90, 2) + Course(3, 0, 3, 1, 90, 1) +
          Course(4, 0, 3, 1, 87, 1));
    SkillLevelCourses other;
    other.Build(CourseAccess::OfPlayer());
    ASSERT_TRUE(other.SetLevel(kNormalMode, 3));
    ASSERT_EQ(other.GetSelected()->course->courseId, 1);
    // The match sits between two near misses, so neither a first nor a last default could pass:
    // course 2 differs in chart, course 4 in music.
    ASSERT_TRUE(other.SetLevel(kGodMode, 3));
    EXPECT_EQ(other.GetSelected()->course->courseId, 3);
}

TEST_F(SkillLevelCourseList, PicksAPlayableCourseAtTimeUp) {
    // Promotion courses need all their charts open.
    Offer(Course(1, 0, 11) + Course(2, 1, 11) + Course(3, 1, 12, 0, 90, 1) + Course(4, 1, 12, 0, 90, 1) +
          Course(5, 0, 1) + Course(6, 0, 1));
    // Has to be high enough for the level 12 promotion courses to be listed at all.
    gamedata::GetPlayerInfo().skillLevel = 12;
    SkillLevelCourses courses;
    courses.Build(CourseAccess::OfPlayer());
    ASSERT_TRUE(courses.SetLevel(kNormalMode, 12));
    ASSERT_FALSE(courses.IsSelectedPlayable());
    platform::RandomEngine engine(7);
    // Both level 12 courses include the locked chart, so the pick drops to level 11. Either course
    // there is playable, so the checks hold whatever the engine draws.
    EXPECT_TRUE(courses.PickRandomPlayableCourse(engine));
    EXPECT_EQ(courses.GetCurrentLevel(), 11);
    EXPECT_TRUE(courses.IsSelectedPlayable());

    Offer(Course(1, 1, 11, 0, 90, 1) + Course(2, 0, 10) + Course(5, 0, 1));
    courses.Build(CourseAccess::OfPlayer());
    ASSERT_TRUE(courses.SetLevel(kNormalMode, 11));
    EXPECT_TRUE(courses.PickRandomPlayableCourse(engine));
    EXPECT_EQ(courses.GetSelected()->course->courseId, 2) << "level 11 falls back on level 10";

    // Level 11 is absent here, so the pick goes straight to level 1. The slot's own cursor would
    // start on course 6, so getting 5 shows that the first course is set explicitly.
    Offer(Course(3, 1, 12, 0, 90, 1) + Course(5, 0, 1) + Course(6, 0, 1));
    courses.Build(CourseAccess::OfPlayer());
    ASSERT_TRUE(courses.SetLevel(kNormalMode, 12));
    EXPECT_TRUE(courses.PickRandomPlayableCourse(engine));
    EXPECT_EQ(courses.GetCurrentLevel(), 1) << "nothing playable at 12 or 11";
    EXPECT_EQ(courses.GetSelected()->course->courseId, 5) << "level 1's first course, not a random one";

    Offer(Course(3, 1, 12, 0, 90, 1));
    courses.Build(CourseAccess::OfPlayer());
    ASSERT_TRUE(courses.SetLevel(kNormalMode, 12));
    // A failed pick returns false and must restore or keep the selection, since callers may still
    // read the selected course.
    EXPECT_FALSE(courses.PickRandomPlayableCourse(engine));
    EXPECT_EQ(courses.GetCurrentLevel(), 12) << "level 1 has no course to fall back on";
    ASSERT_NE(courses.GetSelected(), nullptr);
    EXPECT_EQ(courses.GetTrackMusicId(1), 90) << "the locked course stays selected";
}

}  // namespace
