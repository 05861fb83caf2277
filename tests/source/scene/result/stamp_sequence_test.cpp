/*
 * Plays a stamp sheet from opening to idle and adds up the currency that it releases on the way. A
 * test sets up the sheet, then fills its squares, then runs it; the running loop lets a frame's
 * time pass, updates, draws and collects what was paid. The totals and the frame of the first
 * payment are kept in the fixture, where the tests compare them with the squares' amounts.
 */
#include <gtest/gtest.h>

#include "framework/frame_time.h"
#include "gamedata/registry.h"
#include "host/zel/time.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "scene/result/total/stamps/stamp_bonus_component.h"
#include "tests/support/package_stage.h"

// A stamp sheet with its real layouts, stepped a frame at a time.

namespace {

// Bounds the loop for a sheet that never comes to rest; a run that reaches this number has not
// finished.
constexpr int kMostFrames = 20000;

class StampSequence : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({78, 91, 92, 324});
        // A fatal failure inside LoadPackages returns only from that function, so it is checked
        // here before a component is made without its packages.
        if (!HasFatalFailure())
            component.Create(60, nullptr);
    }

    void TearDown() override {
        // The component goes first, while the stage it was drawn on still stands.
        component.Release();
        PackageStage::TearDown();
    }

    /// Runs the sheet until it is idle again; gives the frames that it took.
    int RunToIdle() {
        // Opening comes before the first idle check, and the loop body runs once before that
        // check, since a sheet not yet opened may count as idle.
        component.Open();
        int frames = 0;
        do {
            zel::SleepFor(framework::GetDisplayFramePeriod());
            framework::MeasureFrameDelta();
            component.Update();
            component.Draw();
            Advance();
            packets += component.GetRewards().TakeReleasedPackets();
            blocks += component.GetRewards().TakeReleasedBlocks();
            // Keeps the first frame with blocks only: the value starts at -1 and is not touched
            // again once set. Packets do not count for it.
            if (firstPaidFrame < 0 && blocks > 0)
                firstPaidFrame = frames;
        } while (!component.IsIdle() && ++frames < kMostFrames);
        return frames;
    }

    CTotalResultStampBonusComponent component;
    int packets = 0;
    int blocks = 0;
    int firstPaidFrame = -1;
};

CTotalResultStampBonusComponent::Sheet MakeSheet(int size, int position, int stamps) {
    CTotalResultStampBonusComponent::Sheet sheet;
    sheet.size = size;
    sheet.position = position;
    sheet.stampsToAdd = stamps;
    sheet.title = "Sheet";
    return sheet;
}

TEST_F(StampSequence, EveryStampedSquarePaysAlsoPastTheWindow) {
    int counted = 0;
    // 33 stamps from position 0 land on squares 0 to 32, and the sheet rests on 32. The callback
    // runs for each stamp but the first, hence 32 calls.
    component.SetupSheet(MakeSheet(100, 0, 33), [&] { ++counted; });
    ASSERT_EQ(component.GetWindowOffset(), 0);
    for (int index = 0; index < 100; ++index) {
        // Only squares 2 and 31 pay, 200 and 3100 blocks, one on each side of the window's edge.
        const int amount = index == 2 || index == 31 ? 100 * index : 0;
        component.SetSquare(index, {0, amount, 0, 0, -1, 0, false});
    }
    EXPECT_LT(RunToIdle(), kMostFrames);
    EXPECT_EQ(counted, 32) << "the scene counted the first stamp";
    EXPECT_EQ(component.GetPosition(), 32);
    EXPECT_EQ(blocks, 200 + 3100) << "square 31 lies outside the window of 30";
    EXPECT_EQ(packets, 0);
}

TEST_F(StampSequence, ASquaresCurrencyIsReleasedASecondAfterItsStampLands) {
    // One stamp at position 1 lands on square 1, the only square with amounts: 40 packets and 60
    // blocks.
    component.SetupSheet(MakeSheet(5, 1, 1), {});
    for (int index = 0; index < 5; ++index)
        component.SetSquare(index, {index == 1 ? 40 : 0, index == 1 ? 60 : 0, 0, 0, -1, 0, false});
    const int frames = RunToIdle();
    EXPECT_EQ(packets, 40);
    EXPECT_EQ(blocks, 60);
    // The sheet comes in, the stamp lands at "loop", and the amounts follow a second later.
    EXPECT_GT(firstPaidFrame, 60);
    EXPECT_GT(frames, firstPaidFrame + 2 * 60) << "two more seconds with the amounts, then the last wait and out";
}

TEST_F(StampSequence, NextBonusShowsWhatTheSquareGives) {
    using Square = CTotalResultStampBonusComponent::StampSquare;
    struct Case {
        Square square;
        const char* label;
    };
    // The label follows the kind together with the square's other values: kind 'a' gives b03 or
    // b02, depending on the packets and the last flag.
    const Case cases[] = {
        {{100, 0, 0, 0, -1, 'p', false}, "b01"}, {{100, 50, 0, 0, -1, 'b', false}, "b04"},
        {{0, 0, 2, 0, -1, 'k', false}, "b07"},   {{0, 0, 2, 3, -1, 'l', false}, "b08"},
        {{0, 0, 0, 0, 4001, 'a', false}, "b03"}, {{10, 0, 0, 0, 4001, 'a', true}, "b02"},
        {{0, 0, 0, 0, 43108, 'e', true}, "b10"},
    };
    for (const Case& test : cases) {
        // The single stamp falls on square 0, which is left empty, so square 1 is the next bonus.
        component.SetupSheet(MakeSheet(10, 0, 1), {});
        component.SetSquare(0, {});
        component.SetSquare(1, test.square);
        // A frame has to pass before the clip can be found among those shown.
        Advance();
        const QZ2D::CMovieClip bonus = test::FindShownClip("next_bonus", "bonus_usr");
        ASSERT_TRUE(bonus.IsBound());
        EXPECT_TRUE(bonus.IsAtLabel(test.label)) << test.label;
        // Clears this case's sheet, so the next lookup by name does not meet its clip.
        component.Reset();
    }
}

}  // namespace
