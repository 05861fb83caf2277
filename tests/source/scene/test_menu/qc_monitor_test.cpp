/*
 * Checks the logic behind the QC screen: which outputs an LED mode lights at a given frame, how
 * rows and the cursor change, knob and ten-key arithmetic, reachability figures and the load
 * threads. The output and row tests fill a plain struct, pass it to a free function and read it
 * back, so the frame count is just an argument and no clock is needed there. Only the load thread
 * test depends on time and counts the live threads around the owner's scope.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/zel/thread.h"
#include "host/zel/time.h"
#include "scene/test_menu/qc/qc_card_unit.h"
#include "scene/test_menu/qc/qc_load_threads.h"
#include "scene/test_menu/qc/qc_rows.h"

namespace {

using namespace QCTestSpace;

// A step lasts 120 frames. Steps 0 to 39 take ten channels through four colours each, so step 7 is
// channel 7 / 4 = 1 in colour 7 % 4 = 3, blue. The reader follows with four steps and the seven
// lamps with one each: 40 + 4 + 7 = 51 steps, so frame 51 * 120 = 6120 starts over.
TEST(QcOutputs, AutoLightsOneThingAfterAnotherForAStepEach) {
    const struct {
        std::uint32_t frames;
        int channel;
        LedColor color;
        int lamp;
        LedColor reader;
    } cases[] = {
        {0, 0, LedColor::White, -1, LedColor::Off},       {119, 0, LedColor::White, -1, LedColor::Off},
        {120, 0, LedColor::Red, -1, LedColor::Off},       {7 * 120, 1, LedColor::Blue, -1, LedColor::Off},
        {39 * 120, 9, LedColor::Blue, -1, LedColor::Off}, {41 * 120, -1, LedColor::Off, -1, LedColor::Red},
        {44 * 120, -1, LedColor::Off, 0, LedColor::Off},  {50 * 120, -1, LedColor::Off, 6, LedColor::Off},
        {6120, 0, LedColor::White, -1, LedColor::Off},
    };
    for (const auto& c : cases) {
        QcOutputRows rows;
        // With everything lit beforehand, StepOutputs has to switch off the outputs of other steps
        // as well as light its own.
        AllOutputsOn(rows);
        EXPECT_TRUE(StepOutputs(rows, c.frames));
        for (int channel = 0; channel < kLedChannelCount; ++channel)
            EXPECT_EQ(rows.channels[channel], channel == c.channel ? c.color : LedColor::Off) << c.frames;
        for (int lamp = 0; lamp < kLampCount; ++lamp)
            EXPECT_EQ(rows.lamps[lamp], lamp == c.lamp) << c.frames;
        EXPECT_EQ(rows.reader, c.reader) << c.frames;
    }
}

TEST(QcOutputs, OnShowsEveryLampOnFlashAlternatesAndGameSendsNothing) {
    QcOutputRows rows;
    rows.mode = AllLedMode::On;
    EXPECT_TRUE(StepOutputs(rows, 0));
    EXPECT_EQ(rows.lamps, (std::array<bool, kLampCount>{true, true, true, true, true, true, true}));
    EXPECT_EQ(rows.reader, LedColor::White);

    rows.mode = AllLedMode::Flash;
    StepOutputs(rows, 119);
    EXPECT_EQ(rows.channels[3], LedColor::Off);
    StepOutputs(rows, 120);
    EXPECT_EQ(rows.channels[3], LedColor::White);

    // Free leaves colours set by hand alone and still returns true, while Game returns false: the
    // result tells the caller whether there is anything to send.
    rows.mode = AllLedMode::Free;
    rows.channels[2] = LedColor::Green;
    EXPECT_TRUE(StepOutputs(rows, 240));
    EXPECT_EQ(rows.channels[2], LedColor::Green);
    rows.mode = AllLedMode::Game;
    EXPECT_FALSE(StepOutputs(rows, 0));
}

// A change of 0 moves a cycling row to its next value or flips a lamp, so as many changes as a row
// has values bring it back to where it began. Changing the mode also restarts the frame count.
TEST(QcRows, ChangesWrapOrStopAsEachRowDoes) {
    QcSettings settings;
    settings.ledFrames = 500;
    for (int i = 0; i < kAllLedModeCount; ++i)
        ChangeQcRow(settings, 0);
    EXPECT_EQ(settings.outputs.mode, AllLedMode::Auto);
    EXPECT_EQ(settings.ledFrames, 0u);

    settings.cursor = static_cast<int>(QcRow::FirstChannel) + 4;
    for (int i = 0; i < kLedColorCount; ++i)
        ChangeQcRow(settings, 0);
    EXPECT_EQ(settings.outputs.channels[4], LedColor::White);

    settings.cursor = static_cast<int>(QcRow::WooferVolume);
    // Volumes stop at their ends instead of wrapping: 29 goes to 30 and stays there, and 1 goes to
    // 0 and stays.
    settings.volumes = {1, 29, 1};
    ChangeQcRow(settings, 1);
    ChangeQcRow(settings, 1);
    EXPECT_EQ(settings.volumes[1], 30);
    settings.cursor = static_cast<int>(QcRow::HeadphoneVolume);
    ChangeQcRow(settings, -1);
    ChangeQcRow(settings, -1);
    EXPECT_EQ(settings.volumes[2], 0);

    settings.cursor = static_cast<int>(QcRow::SoundSelect);
    for (const int expected : {1, 2, 3, 0}) {
        ChangeQcRow(settings, 0);
        EXPECT_EQ(settings.soundSelect, expected);
    }
    settings.cursor = static_cast<int>(QcRow::DisplayMode);
    for (const int expected : {1, 2, 3, 0}) {
        ChangeQcRow(settings, 0);
        EXPECT_EQ(settings.displayPattern, expected);
    }
    settings.cursor = static_cast<int>(QcRow::FirstLamp) + 6;
    ChangeQcRow(settings, 0);
    EXPECT_TRUE(settings.outputs.lamps[6]);

    EXPECT_EQ(MoveQcCursor(kQcRowCount - 1, 1), 0);
    EXPECT_EQ(MoveQcCursor(0, -1), kQcRowCount - 1);
}

// The ends 0 and 80 are both valid positions, which makes 81 in a round: 80 + 1 gives 0, but 40 +
// 40 stays 80.
TEST(QcRows, AKnobAccumulatorRunsRoundBetweenItsEnds) {
    EXPECT_EQ(TurnKnobAccumulator(80, 1), 0);
    EXPECT_EQ(TurnKnobAccumulator(0, -1), 80);
    EXPECT_EQ(TurnKnobAccumulator(40, 40), 80);
    EXPECT_EQ(TurnKnobAccumulator(40, -40), 0);
}

// Nothing sent gives 0 rather than a division by zero, and 2 of 3 gives 66, not 67.
TEST(QcNetwork, TheShareAnsweredIsTruncatedAndZeroBeforeAnyTest) {
    EXPECT_EQ(ReachablePercent({.reachable = true, .sent = 0, .answered = 0}), 0);
    EXPECT_EQ(ReachablePercent({.reachable = true, .sent = 3, .answered = 2}), 66);
    EXPECT_EQ(ReachablePercent({.reachable = true, .sent = 7, .answered = 7}), 100);
    KeepAliveTestResult result;
    result.router.reachable = result.center.reachable = true;
    EXPECT_FALSE(AllReachable(result));
    result.server.reachable = true;
    EXPECT_TRUE(AllReachable(result));
}

TEST(QcCardUnit, TheTenKeyLogPutsTheNewestKeyOnTheLeftAndKeepsItsLength) {
    std::string log(CCardUnit::kTenKeyLength, ' ');
    CCardUnit::LogTenKey(log, 1);
    CCardUnit::LogTenKey(log, 2);
    // Key 10 enters two zeros at once, so the log takes one more character than there were
    // presses.
    CCardUnit::LogTenKey(log, 10);
    EXPECT_EQ(log, "0021        ");
    // Ten more keys push the older "21" off the right end and leave only the two zeros of key 10.
    for (int key = 0; key < 10; ++key)
        CCardUnit::LogTenKey(log, key);
    EXPECT_EQ(log, "987654321000");
}

TEST(QcLoadThreads, APerspectiveMatrixMapsTheNearAndFarPlanesToZeroAndOne) {
    const Graphics::Matrix m = BuildPerspectiveMatrix(1.0f, 1.5f, 1.0f, 100.0f);
    // Depth after the divide by w for a point on the view axis, with the matrix applied to a row
    // vector: m[14] is the translation and m[11] carries z into w.
    const auto depthAt = [&](float z) { return (z * m[10] + m[14]) / (z * m[11]); };
    EXPECT_NEAR(depthAt(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(depthAt(100.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(m[5], 1.0f / std::tan(0.5f), 1e-6f);
    EXPECT_NEAR(m[0], m[5] / 1.5f, 1e-6f);
}

TEST(QcLoadThreads, SixRunUntilTheOwnerGoesAndASecondOwnerRunsItsOwn) {
    const zel::SteppedClock clock;
    for (int visit = 0; visit < 2; ++visit) {
        // Counting before the inner scope and again after it shows that the destructor waits for
        // its threads to end. The second visit shows that a new owner can start its own.
        const int before = zel::LiveThreadCount();
        {
            CQcLoadThreads threads;
            EXPECT_EQ(threads.GetThreadCount(), CQcLoadThreads::kThreadCount);
            zel_thread_sleep(20);
            EXPECT_GT(threads.GetRoundCount(), 0u) << visit;
        }
        EXPECT_EQ(zel::LiveThreadCount(), before);
    }
}

}  // namespace
