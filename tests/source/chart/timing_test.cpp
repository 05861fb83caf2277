/*
 * Checks how positions become ticks, milliseconds and samples, and what is built on them: the beat
 * grid, judgement ticks and the conversion to another resolution. Charts are parsed from text, so
 * the timing is already worked out when a test looks at it. The expected numbers rest on 48 ticks
 * and 500 ms per beat unless a section changes the tempo, meter or resolution. TicksOf reduces a
 * position list to its absolute ticks for comparison.
 */
#include "chart/timing/timing.h"

#include <gmock/gmock.h>

#include <vector>

#include "chart/timing/beat_grid_cache.h"
#include "tests/source/chart/chart_text.h"

namespace NYLTYPES {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<int> TicksOf(const PositionList& positions) {
    std::vector<int> ticks;
    for (const EventPos& pos : positions)
        ticks.push_back(pos.absTick);
    return ticks;
}

// Measures and beats count from 1, ticks from 0. 1,2,24 is one beat and 24 ticks, so 72 ticks or
// 750 ms. 2000 ms at 44100 samples per second make sample 88200.
TEST(ChartTiming, GivesAPositionItsTickTimeAndSample) {
    const NylData chart = Parsed(Section("TRACK3", "2,1,0 0 0\n1,2,24 0 0"));
    const auto& notes = chart.tracks[kTrackBtA].buttons;
    EXPECT_EQ(notes[0].pos.absTick, 192);
    EXPECT_EQ(notes[0].pos.timeMs, 2000.0f);
    EXPECT_EQ(notes[0].pos.sampleIndex, 88200);
    EXPECT_EQ(notes[1].pos.absTick, 72);
    EXPECT_EQ(notes[1].pos.timeMs, 750.0f);
}

TEST(ChartTiming, FollowsTempoMeterAndResolution) {
    const NylData faster = Parsed(Section("BPM INFO", "2,1,0 240 4\n4,1,0 0 4"));
    // One measure at 120 takes 2000 ms and the next at 240 takes 1000 ms. Past the row with tempo
    // 0 the result is 0, so nothing is divided by zero.
    EXPECT_EQ(GetTimeMsFromTick(faster, GetAbsoluteTick(faster, 3, 1, 0)), 3000.0f);
    EXPECT_EQ(GetTimeMsFromTick(faster, GetAbsoluteTick(faster, 5, 1, 0)), 0.0f);
    // Ticks before the start continue the first tempo backwards.
    EXPECT_EQ(GetTimeMsFromTick(faster, -48), -500.0f);

    const NylData sevenEighths = Parsed(Section("BEAT INFO", "3,1,0 7 8"));
    // Two measures of 192 ticks come first, then seven eighths of 24 ticks each, which is 168.
    EXPECT_EQ(GetAbsoluteTick(sevenEighths, 4, 1, 0), 384 + 168);

    EXPECT_EQ(GetAbsoluteTick(Parsed(Section("BEAT RESOLUTION", "96")), 1, 2, 0), 96);
    // Version 9 ignores the resolution section and stays at 48.
    EXPECT_EQ(GetAbsoluteTick(Parsed(Section("BEAT RESOLUTION", "96"), 9), 1, 2, 0), 48);
    EXPECT_EQ(GetAbsoluteTick(NylData(), 5, 1, 0), 0);
}

// The search ends at the row for measure 5, since it lies after tick 384, and does not get to the
// row for measure 2. The time is thus 384 ticks at 120, or 4000 ms; sorted rows would give 6000.
TEST(ChartTiming, StopsAtTheFirstLaterTempoEvenWhenRowsAreOutOfOrder) {
    const NylData chart = Parsed(Section("BPM INFO", "5,1,0 240 4\n2,1,0 60 4"));
    EXPECT_EQ(GetTimeMsFromTick(chart, 384), 4000.0f);
}

// Any one of these makes the parse fail as a whole: an unusable resolution or meter, a position
// before the start or far too late, a hold whose end overflows, or a tempo so slow that times grow
// out of range.
TEST(ChartTiming, RefusesWhatHasNoPlaceInTime) {
    const std::string cases[] = {
        Section("BEAT RESOLUTION", "0"),         Section("BEAT RESOLUTION", "-48"),
        Section("BEAT INFO", "2,1,0 4 256"),     Section("END POSITION", "2000000000,1,0"),
        Section("END POSITION", "0,1,0"),        Section("TRACK3", "-1,1,0 0 0"),
        Section("TRACK3", "1,1,0 2147483647 0"), Section("TRACK1", "99999,1,0 0 1 0 0 0 0"),
        Section("BPM INFO", "2,1,0 1e-30 4"),
    };
    for (const std::string& sections : cases)
        EXPECT_FALSE(Parses(ChartText(sections))) << sections;

    // A zero in the meter is milder: the row is dropped and the chart still parses.
    EXPECT_EQ(Parsed(Section("BEAT INFO", "2,1,0 4 0\n3,1,0 0 4")).beatInfos.size(), 1u);
}

TEST(ChartTiming, RefusesAChartWithMillionsOfJudgementTicks) {
    std::string holds;
    // At 12 ticks a step, each hold has over 8000 judgement ticks, about 1.7 million together. The
    // end position lies beyond the holds, so their number is what is refused.
    for (int i = 0; i < 200; ++i)
        holds += "1,1,0 100000 0 1\n";
    EXPECT_FALSE(Parses(ChartText(Section("END POSITION", "600,1,0") + Section("TRACK3", holds))));
}

TEST(BeatGridCache, StepsByTempoAndRestartsWithEachMeter) {
    const NylData chart = Parsed(Section("BPM INFO", "2,1,0 255 4") + Section("BEAT INFO", "3,1,0 3 8"));
    BeatGridCache grid(chart);
    // Both ends of the range are included. The step is 12 ticks at 120 and doubles to 24 from tick
    // 192 on, where the tempo is 255.
    EXPECT_THAT(TicksOf(grid.GetGridRange(0, 168, 240)), ElementsAre(168, 180, 192, 216, 240));
    // A grid of 7 would go from 378 to 385, but measure 3 begins at 384 with a new meter and the
    // count starts again there.
    EXPECT_THAT(TicksOf(grid.GetGridRange(7, 371, 391)), ElementsAre(371, 378, 384, 391));
    EXPECT_EQ(grid.GetGrid(-3).size(), grid.GetGrid(0).size());

    // 461 is 11 steps of 7 after tick 384. A measure of three eighths has 72 ticks, so measure 4
    // begins at 456 and this is its tick 5.
    EXPECT_EQ(grid.GetGridRange(7, 461, 461).at(0), (EventPos{4, 1, 5}));
    EXPECT_EQ(grid.GetGridRange(0, 108, 108).at(0).sampleIndex, 135);
}

// Ticks come every 12 and leave out both start and end. Length 48 loses none, 72 loses the one at
// 60, and 96 loses those at 72 and 84. A note of length 0 is judged once, at its start.
TEST(JudgeTicks, LongHoldsLoseUpToTwoAtTheirEnd) {
    const struct {
        int length;
        std::vector<int> ticks;
    } cases[] = {
        {0, {0}},
        {12, {}},
        {48, {12, 24, 36}},
        {72, {12, 24, 36, 48}},
        {84, {12, 24, 36, 48}},
        {96, {12, 24, 36, 48, 60}},
    };
    for (const auto& c : cases) {
        const NylData chart = Parsed(Section("TRACK3", "1,1,0 " + std::to_string(c.length) + " 0"));
        EXPECT_EQ(TicksOf(*chart.tracks[kTrackBtA].buttons[0].judgeTicks), c.ticks) << c.length;
    }
}

TEST(JudgeTicks, KeepFiftyMillisecondsClearOfALaserJump) {
    // A step of 4 ticks is 41.7 ms.
    const NylData chart = Parsed(Section("TRACK1",
                                         "1,1,0  0 1 0 0 1 0 0 0 4\n"
                                         "1,1,16 0 0 0 0 1 0 0 0 4\n"
                                         "1,1,16 1 0 0 0 1 0 0 0 4\n"
                                         "1,1,32 1 2 0 0 1 0 0 0 4\n"
                                         "2,1,0  1 1 0 0 1 0 0 0 4"));
    const auto& points = chart.tracks[kTrackLeftLaser].lasers;
    // The jump is at 16. Tick 12 is only 41.7 ms before it and is left out, as is tick 20 after
    // it; 8 and 24 are 83 ms away and stay. The jump itself has one tick, on its first point.
    EXPECT_THAT(TicksOf(*points[0].judgeTicks), ElementsAre(0, 4, 8));
    EXPECT_THAT(TicksOf(*points[1].judgeTicks), ElementsAre(16));
    EXPECT_THAT(TicksOf(*points[2].judgeTicks), ElementsAre(24, 28));
    EXPECT_THAT(*points[3].judgeTicks, IsEmpty());
    // This start has no point after it, so there is no stretch to judge.
    EXPECT_THAT(*points[4].judgeTicks, IsEmpty());
}

TEST(ConvertResolution, ScalesTicksByARatioCutToThousandths) {
    const NylData source = Parsed(Section("TRACK3", "2,1,12 24 0") + Section("SPCONTROLER", "1,2,0 Tilt 1 48 0 0 0 0"));

    // Conversion works in place, so a copy is converted. The check on the source at the end proves
    // that the copy's judgement ticks are not written through to it.
    NylData finer = source;
    ASSERT_TRUE(ConvertResolution(finer, 192));
    const ButtonInfo& hold = finer.tracks[kTrackBtA].buttons[0];
    EXPECT_EQ(hold.pos.tick, 48u);
    EXPECT_EQ(hold.pos.absTick, 816);
    EXPECT_EQ(hold.pos.timeMs, 2125.0f);
    EXPECT_EQ(hold.length, 96);
    // The judgement ticks are worked out again: the hold runs from 816 to 912 and its one inner
    // tick is 48 after the start.
    EXPECT_THAT(TicksOf(*hold.judgeTicks), ElementsAre(864));
    EXPECT_EQ(finer.spControls[0].duration, 192);
    EXPECT_THAT(TicksOf(*source.tracks[kTrackBtA].buttons[0].judgeTicks), ElementsAre(216));

    NylData odd = source;
    EXPECT_FALSE(ConvertResolution(odd, 0));
    ASSERT_TRUE(ConvertResolution(odd, 100));
    // 100 / 48 is cut to 2.083, and 12 * 2.083 = 24.996 is cut to 24. The exact ratio would give
    // 25.
    EXPECT_EQ(odd.tracks[kTrackBtA].buttons[0].pos.tick, 24u);
}

}  // namespace
}  // namespace NYLTYPES
