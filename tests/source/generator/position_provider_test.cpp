/*
 * Checks how tempo records, placed by measure, become tempo points that hold both a beat and a
 * time, and how those points are queried. Build adds up the time spent at each earlier tempo, and
 * the other calls work from its points or from points written out by hand.
 */
#include <gtest/gtest.h>

#include "generator/track/position_provider.h"

namespace AutoDj {
namespace {

TEST(TrackPositionProvider, BuildsPointsFromTempoRecords) {
    const TempoPoints fixed = TrackPositionProvider::Build({{0.0f, 180.0f, 4, 4}});
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(fixed[0], (TempoPoint{0.0f, 0.0f, 180.0f, 4, 4}));
    EXPECT_FLOAT_EQ(TrackPositionProvider::BeatToSeconds(fixed, 9.0f), 3.0f);

    // Two 4/4 measures at 120 reach beat 8 after 4 s; three more beats at 60 last 1 s each, which
    // puts beat 11 at 7 s.
    const TempoPoints change = TrackPositionProvider::Build({{0.0f, 120.0f, 4, 4}, {2.0f, 60.0f, 3, 4}});
    ASSERT_EQ(change.size(), 2u);
    EXPECT_FLOAT_EQ(change[1].beat, 8.0f);
    EXPECT_FLOAT_EQ(change[1].seconds, 4.0f);
    EXPECT_FLOAT_EQ(TrackPositionProvider::BeatToSeconds(change, 11.0f), 7.0f);
    EXPECT_FLOAT_EQ(TrackPositionProvider::BeatToSeconds(change, -2.0f), 0.0f);
    EXPECT_FLOAT_EQ(TrackPositionProvider::BeatToSeconds({}, 5.0f), 0.0f);
    EXPECT_TRUE(TrackPositionProvider::Build({}).empty());
}

// The tempo counts quarter notes, so 4 beats x 0.5 s x 4/8 is 1 s.
TEST(TrackPositionProvider, AnEighthNoteBeatIsHalfAsLong) {
    const TempoPoints points = {{0.0f, 0.0f, 120.0f, 6, 8}};
    EXPECT_FLOAT_EQ(TrackPositionProvider::BeatToSeconds(points, 4.0f), 1.0f);
}

// The range excludes its end. From beat 5 only the point at 8 is inside, with no earlier one to
// compare.
TEST(TrackPositionProvider, ChangesTempoOnlyBetweenPointsInsideTheRange) {
    const TempoPoints points = {{0.0f, 0.0f, 120.0f, 4, 4}, {4.0f, 2.0f, 120.0f, 4, 4}, {8.0f, 4.0f, 121.0f, 4, 4}};
    EXPECT_FALSE(TrackPositionProvider::HasTempoChange(points, 0.0f, 8.0f));
    EXPECT_TRUE(TrackPositionProvider::HasTempoChange(points, 0.0f, 9.0f));
    EXPECT_FALSE(TrackPositionProvider::HasTempoChange(points, 5.0f, 9.0f));
    EXPECT_FALSE(TrackPositionProvider::HasTempoChange(points, 9.0f, 2.0f));
}

// A start between points gets a point of its own, still timed from the track's start; a start on a
// point adds none.
TEST(TrackPositionProvider, SlicesFromTheTempoInForce) {
    const TempoPoints points = {{0.0f, 0.0f, 120.0f, 4, 4}, {8.0f, 4.0f, 60.0f, 3, 4}};
    const TempoPoints between = TrackPositionProvider::Slice(points, 2.0f, 10.0f);
    ASSERT_EQ(between.size(), 2u);
    EXPECT_EQ(between[0], (TempoPoint{2.0f, 1.0f, 120.0f, 4, 4}));
    EXPECT_EQ(between[1], points[1]);

    const TempoPoints onPoint = TrackPositionProvider::Slice(points, 8.0f, 12.0f);
    ASSERT_EQ(onPoint.size(), 1u);
    EXPECT_EQ(onPoint[0], points[1]);

    const TempoPoints after = TrackPositionProvider::Slice(points, 9.0f, 12.0f);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FLOAT_EQ(after[0].beat, 9.0f);
    EXPECT_FLOAT_EQ(after[0].bpm, 60.0f);

    EXPECT_TRUE(TrackPositionProvider::Slice({{4.0f, 0.0f, 120.0f, 4, 4}}, 0.0f, 2.0f).empty());
    EXPECT_TRUE(TrackPositionProvider::Slice({}, 0.0f, 2.0f).empty());
}

}  // namespace
}  // namespace AutoDj
