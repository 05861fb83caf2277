/*
 * Parses short charts, builds their effect timelines and compares the records, which hold a sample
 * range, a start and end value and an effect. The cases cover FX holds that overlap, a repeated
 * build, and the sweep made from the two lasers. Expected times are mostly counted in beats at 120
 * BPM, and 48 ticks make a beat.
 */
#include <gmock/gmock.h>

#include <ostream>

#include "tests/source/chart/chart_text.h"

namespace NYLTYPES {

// GoogleTest finds this by argument-dependent lookup, which would not see it inside the unnamed
// namespace below.
void PrintTo(const TimelineRecord& r, std::ostream* out) {
    *out << r.startSample << ".." << r.endSample << " " << r.startValue << ".." << r.endValue << " effect " << r.effect;
}

namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Samples in a beat: 0.5 s at 120 BPM and 44100 samples a second.
constexpr uint32_t kBeat = 22050;

EffectTimeline TimelineOf(const std::string& sections) {
    NylData chart = Parsed(sections);
    BuildEffectEventLists(chart);
    return chart.effectTimeline;
}

// Beats count from 0, so 1,2,0 is beat 1 and 2,1,0 is beat 4. This holds only while the tempo
// stays at 120.
TimelineRecord Beats(uint32_t from, uint32_t to, int32_t effect, int32_t startValue = 0, int32_t endValue = 0) {
    return {from * kBeat, to * kBeat, startValue, endValue, effect};
}

TEST(EffectTimeline, TheLaterFxHoldIsHeardWhileTwoOverlap) {
    // In the first case the left hold spans beats 1 to 5 and the right one 2 to 3, so effect 5
    // cuts in and effect 3 resumes after it. A hold of 0 ticks, as in the last case, is not heard.
    const struct {
        std::string left, right;
        std::vector<TimelineRecord> heard;
    } cases[] = {
        {"1,2,0 192 3", "1,3,0 48 5", {Beats(1, 2, 3), Beats(2, 3, 5), Beats(3, 5, 3)}},
        {"1,1,0 96 3", "1,2,0 48 5", {Beats(0, 1, 3), Beats(1, 2, 5)}},
        {"1,2,0 48 3\n1,4,0 48 4", "1,1,0 192 5", {Beats(0, 1, 5), Beats(1, 2, 3), Beats(2, 3, 5), Beats(3, 4, 4)}},
        {"1,1,0 48 3\n1,3,0 48 4", "2,2,0 48 5", {Beats(0, 1, 3), Beats(2, 3, 4), Beats(5, 6, 5)}},
        {"1,1,0 0 3", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimelineOf(Section("TRACK2", c.left) + Section("TRACK7", c.right)).fxCombinedTimeline, c.heard)
            << c.left;
}

TEST(EffectTimeline, ASecondRunGivesTheSameLists) {
    NylData chart = Parsed(Section("TRACK2", "1,2,0 0 3") + Section("TRACK AUTO TAB", "1,1,0 96 2") +
                           Section("BPM INFO", "2,1,0 240 4"));
    BuildEffectEventLists(chart);
    BuildEffectEventLists(chart);
    const EffectTimeline& timeline = chart.effectTimeline;
    EXPECT_THAT(timeline.fxLeftTimeline, ElementsAre(Beats(1, 1, 3)));
    EXPECT_THAT(timeline.autoTabTimeline, ElementsAre(Beats(0, 2, 2)));
    EXPECT_THAT(timeline.laserTimeline, IsEmpty());
    EXPECT_THAT(timeline.meterTimeline, SizeIs(1));
    ASSERT_THAT(timeline.tempoTimeline, SizeIs(2));
    EXPECT_EQ(timeline.tempoTimeline[1].sample, 88200);
}

TEST(LaserSweep, StartsWhereALaserFirstLeavesItsEdge) {
    // The sweep starts one tick after the laser's point: 22050 / 48 = 459.375 samples, cut to 459,
    // where the value is 127 / 48 = 2.6, rounded to 3.
    const TimelineRecord expected{459, kBeat, 3, 127, 2};
    EXPECT_THAT(TimelineOf(Section("TRACK1", "1,1,0 0 1 0 2 1 0\n1,2,0 1 2 0 2 1 0")).laserTimeline,
                ElementsAre(expected));
    EXPECT_THAT(TimelineOf(Section("TRACK8", "1,1,0 1 1 0 2 1 0\n1,2,0 0 2 0 2 1 0")).laserTimeline,
                ElementsAre(expected));
}

TEST(LaserSweep, FollowsTheLaserThatIsDeflectedFurther) {
    const EffectTimeline timeline = TimelineOf(Section("TRACK1", "1,1,0 0.25 1 0 1 1 0\n2,1,0 0.25 2 0 1 1 0") +
                                               Section("TRACK8", "1,3,0 0 1 0 2 1 0\n2,1,0 0.5 2 0 2 1 0"));
    // The left laser stays at 0.25 * 127, rounded to 32, but its record ends at 127, the value at
    // which the right laser takes over.
    EXPECT_THAT(timeline.laserTimeline, ElementsAre(Beats(0, 2, 1, 32, 127), Beats(2, 4, 2, 127, 64)));
}

TEST(LaserSweep, LasersDeflectedAlikeSweepAsOne) {
    // Values are measured from each laser's own edge, 0 for the left and 1 for the right, so 0.5
    // gives 64 on both.
    const struct {
        std::string left, right;
        std::vector<TimelineRecord> sweep;
    } cases[] = {
        // Twins that mirror each other: one sweep out, with the left laser's effect, and no slam.
        {"1,1,0 0 1 0 1 1 0\n1,2,0 1 2 0 1 1 0", "1,1,0 1 1 0 2 1 0\n1,2,0 0 2 0 2 1 0", {Beats(0, 1, 1, 0, 127)}},
        // Twins that turn, the right one with a point of its own on the way out.
        {"1,1,0 0 1 0 1 1 0\n1,3,0 1 0 0 1 1 0\n1,4,0 0 2 0 1 1 0",
         "1,1,0 1 1 0 2 1 0\n1,2,0 0.5 0 0 2 1 0\n1,3,0 0 0 0 2 1 0\n1,4,0 1 2 0 2 1 0",
         {Beats(0, 1, 1, 0, 64), Beats(1, 2, 2, 64, 127), Beats(2, 3, 1, 127, 0)}},
        // A right laser at rest on its edge is not deflected.
        {"", "1,1,0 1 1 0 2 1 0\n1,2,0 1 2 0 2 1 0", {Beats(0, 1, 2, 0, 0)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimelineOf(Section("TRACK1", c.left) + Section("TRACK8", c.right)).laserTimeline, c.sweep) << c.right;
}

TEST(LaserSweep, IgnoresPointsThatLieOutsideEveryChart) {
    NylData chart = Parsed();
    // Filled in after parsing, so the builder itself has to cope with ticks before the start and
    // at the integer limit.
    chart.tracks[kTrackLeftLaser].lasers = {{.pos = {.absTick = -5}, .pointKind = LaserPointKind::First},
                                            {.pos = {.absTick = INT32_MAX}, .pointKind = LaserPointKind::Last}};
    BuildEffectEventLists(chart);
    EXPECT_THAT(chart.effectTimeline.laserTimeline, IsEmpty());
}

}  // namespace
}  // namespace NYLTYPES
