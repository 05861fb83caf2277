#include "io/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/cabinet/cabinet.h"
#include "host/cabinet/faults.h"
#include "host/cabinet/key_map.h"
#include "io/card.h"
#include "io/knob_tracker.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"
#include "tests/support/io_rig.h"

namespace {

using namespace std::chrono_literals;
using namespace IOUtility;
using testing::ElementsAre;

TEST(Buttons, RepeatWhileHeld) {
    IoRig rig;
    cabinet::SetButton(cabinet::Button::Start, true);
    std::vector<int> frames;
    for (int frame = 1; frame < 100; ++frame) {
        rig.RunFrames();
        if (IsTriggeredOrRepeated(Switch::Start))
            frames.push_back(frame);
    }
    EXPECT_THAT(frames, ElementsAre(1, 36, 60, 84));
}

TEST(Buttons, MeanBackWhenTheSecondFxGoesDown) {
    IoRig rig;
    cabinet::SetButton(cabinet::Button::FxR, true);
    rig.RunFrames();
    EXPECT_TRUE(IsAnyFxTriggered() && IsAnyFxHeld() && !IsBothFxTriggered() && !IsAnyBtTriggered());
    cabinet::SetButton(cabinet::Button::FxL, true);
    rig.RunFrames();
    EXPECT_TRUE(IsBothFxTriggered());
    rig.RunFrames();
    EXPECT_TRUE(IsBothFxHeld() && !IsBothFxTriggered());
}

TEST(Buttons, AreCountedForTheOperatorUpToTheLimit) {
    IoRig rig;
    GameDataRegistry::Install(gamedata::GameDataSlot::CabinetSetting, std::make_unique<CCabinetSettingGameData>());
    auto& presses = gamedata::GameData<CCabinetSettingGameData>().switchCounters.presses;
    presses[0] = 0xFFFFFFFF;
    cabinet::SetButton(cabinet::Button::Start, true);
    cabinet::SetButton(cabinet::Button::FxR, true);
    rig.RunFrames(5);
    EXPECT_THAT(presses, ElementsAre(0xFFFFFFFF, 0, 0, 0, 0, 0, 1));
    GameDataRegistry::Install(gamedata::GameDataSlot::CabinetSetting, nullptr);
}

struct KnobFrame {
    std::chrono::milliseconds length;
    std::uint32_t position;
};

/// Each position is read when its frame, which begins with the reading before, ends.
std::vector<int> Filter(std::span<const KnobFrame> frames) {
    const zel::SteppedClock clock;
    KnobDeltaFilter filter;
    std::vector<int> movements;
    for (const KnobFrame& frame : frames) {
        zel::SleepFor(frame.length);
        movements.push_back(filter.Step(frame.position).value_or(0));
    }
    return movements;
}

std::vector<int> Filter(std::initializer_list<KnobFrame> frames) {
    return Filter(std::span(frames.begin(), frames.end()));
}

/// In frames of 17 ms.
std::vector<int> Filter(std::initializer_list<std::uint32_t> positions) {
    std::vector<KnobFrame> frames;
    for (const std::uint32_t position : positions)
        frames.push_back({17ms, position});
    return Filter(frames);
}

TEST(KnobDeltaFilter, WaitsForADirectionAndCrossesZeroBothWays) {
    // What turned while the direction was tried comes with the first frame that trusts it.
    EXPECT_THAT(Filter({988, 996, 1004, 1012, 1020, 4, 12}), ElementsAre(0, 0, 0, 24, 8, 8, 8));
    EXPECT_THAT(Filter({0, 36, 28, 20, 12, 4, 1020, 850, 842}), ElementsAre(0, 0, 0, 0, -24, -8, -8, 0, -8));
}

TEST(KnobDeltaFilter, TakesNothingOfADirectionThatWasNeverTrusted) {
    // Back 50 in a short frame, then forwards 90 in a frame long enough to trust at once.
    EXPECT_THAT(Filter({{0ms, 500}, {16ms, 450}, {50ms, 540}}), ElementsAre(0, 0, 90));
    // A frame's jitter back during a trusted turn.
    EXPECT_THAT(Filter({0, 8, 16, 24, 32, 28, 36}), ElementsAre(0, 0, 0, 24, 8, 0, 8));
}

TEST(KnobDeltaFilter, CollectsSlowTurningAndIgnoresJitter) {
    EXPECT_THAT(Filter({0, 1, 0, 1, 0, 1, 0, 1, 0}), testing::Each(0));
    // A unit is worth 10, and 2.04 leak away each frame of 17 ms: 33.9 gives the direction, trusted two frames later,
    // and a unit is counted for each 10 beyond 60.
    EXPECT_THAT(Filter({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1));
}

TEST(KnobDeltaFilter, TakesAUnitOrTwoAmidATurnForTheTurn) {
    // At 120 Hz a turn of 2.5 units a frame shows 2 and 3 by turns: the frames of 2 are the turn, not slow turning.
    EXPECT_THAT(Filter({{8ms, 0}, {8ms, 3}, {8ms, 5}, {8ms, 8}, {8ms, 10}, {8ms, 13}, {8ms, 15}, {8ms, 18}, {8ms, 19}}),
                ElementsAre(0, 0, 0, 0, 0, 0, 15, 3, 1));
    // Slow turning still begins where the knob stood or went back.
    EXPECT_THAT(Filter({0, 8, 16, 24, 32, 31, 32, 33}), ElementsAre(0, 0, 0, 24, 8, 0, 0, 0));
}

TEST(KnobTickCounter, KeepsItsRemainderFor120IdleFrames) {
    for (const auto& [idleFrames, ticks] : {std::pair{119, -1}, {120, 0}}) {
        KnobTickCounter counter;
        counter.Step(-42, 85);
        for (int i = 0; i < idleFrames; ++i) {
            counter.Step(0, 85);
            EXPECT_EQ(counter.GetTicks(), 0);
        }
        counter.Step(-43, 85);
        EXPECT_EQ(counter.GetTicks(), ticks);
    }
}

TEST(KnobTickCounter, CountsHalfATickOnceTheKnobRests) {
    for (const auto& [movement, ticks] : {std::pair{85, 1}, {-85, -1}, {84, 0}, {255, 2}}) {
        KnobTickCounter counter;
        counter.Step(movement, 170);
        int counted = counter.GetTicks();
        for (int frame = 0; frame < 10; ++frame) {
            counter.Step(0, 170);
            counted += counter.GetTicks();
        }
        EXPECT_EQ(counted, ticks) << movement;
    }
}

TEST(Knobs, TickAtThreeResolutions) {
    IoRig rig;
    CreateKnobTickPads();
    cabinet::SpinKnob(cabinet::Knob::Left, -65536);
    std::array<int, 3> ticks{};
    std::array<int, 3> padSteps{};
    // A reader of its own, as a developer page holds one, counts as the tracker does at the finest resolution.
    KnobTickReader reader;
    int readerTicks = 0;
    for (int frame = 0; frame < 604; ++frame) {
        rig.RunFrames();
        for (std::uint32_t i = 0; i < 3; ++i) {
            ticks[i] += GetKnobDelta(Knob::Both, KnobResolution{i});
            padSteps[i] += GetKnobTicksForTest(Knob::Left, KnobResolution{i});
        }
        const int read = reader.Read(GetAnalogKnobValue(Knob::Left), IO::GetDeviceHub().GetGameInput().HasNewSamples());
        EXPECT_EQ(read, IOUtility::GetKnobDelta(Knob::Left)) << "frame " << frame;
        readerTicks += read;
        EXPECT_EQ(IsKnobTurnedLeft(Knob::Both), IOUtility::GetKnobDelta(Knob::Left) != 0);
        EXPECT_FALSE(IsKnobTurnedRight(Knob::Both));
    }
    EXPECT_THAT(ticks, ElementsAre(-121, -80, -60));
    EXPECT_THAT(padSteps, ElementsAre(-121, -80, -60));
    EXPECT_EQ(readerTicks, -121);
    EXPECT_EQ(GetAnalogKnobValue(Knob{2}), 0U);
    EXPECT_EQ(GetKnobDelta(Knob::Left, KnobResolution{3}), 0);

    for (const auto& [plain, accelerated] : {std::pair{0, 0}, {1, 1}, {-1, -1}, {2, 3}, {-3, -4}, {4, 8}, {5, 10}})
        EXPECT_EQ(AccelerateKnobTicks(plain), accelerated);
}

/// As far as the keys turn a knob for so many steps.
int KeyTurnUnits(int steps) {
    const int way = steps < 0 ? -1 : 1;
    return steps * cabinet::kKnobStepUnits + way * (cabinet::kKnobTapUnits - cabinet::kKnobStepUnits);
}

TEST(Knobs, CountATurnWhoseFramesALateOneLeftShort) {
    // A late frame leaves the next one short, as the pacer keeps to its deadlines: so short that the board has shown
    // the knob standing still or turned by a unit or two, while a turn at the keys' pace waits to be trusted.
    for (const test::Board board : {test::Board::Qxr, test::Board::Wlk}) {
        for (const zel::Duration shortFrame :
             {zel::Duration{1ms}, zel::Duration{2ms}, zel::Duration{3ms}, zel::Duration{4ms}}) {
            for (const int steps : {1, 2, -1}) {
                IoRig rig(board);
                rig.RunFrames(kIdleFramesToForget);
                const zel::Duration refresh = rig.FramePeriod();
                cabinet::TurnKnobByKeys(cabinet::Knob::Left, KeyTurnUnits(steps));
                int counted = 0;
                for (int frame = 0; frame < 60; ++frame) {
                    rig.SetFramePeriod(frame % 2 == 0 ? 2 * refresh - shortFrame : shortFrame);
                    rig.RunFrames();
                    counted += IOUtility::GetKnobDelta(Knob::Left);
                }
                EXPECT_EQ(counted, steps)
                    << (board == test::Board::Qxr ? "QXR" : "WLK") << ", frames of " << shortFrame / 1ms << " ms";
            }
        }
    }
}

TEST(Knobs, CountATurnWhoseFramesTheBoardsReportMissed) {
    // The board's report comes late, after the frame that should have seen it: that frame shows a turning knob standing
    // still, while a turn at the keys' pace waits to be trusted. The next frame sees both frames' movement.
    for (const test::Board board : {test::Board::Qxr, test::Board::Wlk}) {
        for (const int missedEvery : {2, 3}) {
            for (const int steps : {1, 2, -1}) {
                IoRig rig(board);
                rig.RunFrames(kIdleFramesToForget);
                cabinet::TurnKnobByKeys(cabinet::Knob::Left, KeyTurnUnits(steps));
                int counted = 0;
                for (int frame = 0; frame < 60; ++frame) {
                    cabinet::SetFault(cabinet::Fault::BoardLate, frame % missedEvery == 0);
                    rig.RunFrames();
                    counted += IOUtility::GetKnobDelta(Knob::Left);
                }
                cabinet::SetFault(cabinet::Fault::BoardLate, false);
                EXPECT_EQ(counted, steps) << (board == test::Board::Qxr ? "QXR" : "WLK") << ", every " << missedEvery
                                          << " frames without a report";
            }
        }
    }
}

TEST(Knobs, CountAnEvenTurnAsFarOnEitherBoard) {
    // A slow turn, which the filter collects a unit at a time, turns the list as far at 60 Hz as at 120 Hz. So does one
    // on frames shorter than the shortest reading that each see the board's report: a unit shows only every few frames.
    // Between slow turning and a plain turn lies the speed at which frames show 2 units and 3 by turns: about 150 units
    // a second at 60 Hz, 300 at 120 Hz. A hand that turns so turns the list as far.
    struct Case {
        test::Board board;
        double unitsPerSecond;
        zel::Duration frame{};
    };
    for (const auto& [board, speed, frame] : {Case{test::Board::Qxr, 70},
                                              {test::Board::Qxr, 100},
                                              {test::Board::Qxr, 120},
                                              {test::Board::Wlk, 70},
                                              {test::Board::Wlk, 100},
                                              {test::Board::Wlk, 120},
                                              {test::Board::Qxr, 70, 4ms},
                                              {test::Board::Wlk, 100, 2500us},
                                              {test::Board::Qxr, 140},
                                              {test::Board::Qxr, 160},
                                              {test::Board::Wlk, 260},
                                              {test::Board::Wlk, 300},
                                              {test::Board::Wlk, 330}}) {
        for (const int steps : {1, 2, -2}) {
            IoRig rig(board);
            rig.RunFrames(kIdleFramesToForget);
            rig.SetFramePeriod(frame);
            const int units = steps * cabinet::kKnobStepUnits;
            const auto time = std::chrono::duration_cast<zel::Duration>(
                std::chrono::duration<double>(std::abs(units) / (speed * cabinet::kUnitsPerTurn / kKnobUnitsPerTurn)));
            cabinet::TurnKnob(cabinet::Knob::Left, units, time);
            int counted = 0;
            for (const zel::Duration end = zel::Now() + time + 300ms; zel::Now() < end;) {
                rig.RunFrames();
                counted += IOUtility::GetKnobDelta(Knob::Left);
            }
            EXPECT_EQ(counted, steps) << (board == test::Board::Qxr ? "QXR" : "WLK") << ", " << speed
                                      << " a second, frames of " << frame / 1us << " us";
        }
    }
}

TEST(Knobs, CountATurnOnFramesShorterThanTheBoardsStep) {
    // Most readings wait for the board's next report: they are no frames of rest, which would take a tick's remainder
    // for the end of the turn while the knob still turns.
    for (const test::Board board : {test::Board::Qxr, test::Board::Wlk}) {
        for (const zel::Duration frame : {zel::Duration{250us}, zel::Duration{500us}, zel::Duration{1ms}}) {
            for (const int steps : {1, 2, 3, -2}) {
                IoRig rig(board);
                rig.RunFrames(kIdleFramesToForget);
                rig.SetFramePeriod(frame);
                int counted = 0;
                for (const zel::Duration end =
                         cabinet::TurnKnobByKeys(cabinet::Knob::Left, KeyTurnUnits(steps)) + 100ms;
                     zel::Now() < end;) {
                    rig.RunFrames();
                    counted += IOUtility::GetKnobDelta(Knob::Left);
                }
                EXPECT_EQ(counted, steps)
                    << (board == test::Board::Qxr ? "QXR" : "WLK") << ", frames of " << frame / 1us << " us";
            }
        }
    }
}

TEST(TenKey, JoinsThePadAndTheScreen) {
    struct Screen : IO::IScreenTenKey {
        bool IsTriggered(int key) const override { return key == 7; }
        bool IsDown(int key) const override { return key == 11; }
    } screen;
    IoRig rig;
    EXPECT_EQ(GetTriggeredTenKey(false), 13);
    cabinet::SetTenKey(10, true);
    rig.RunFrames();
    EXPECT_EQ(GetTriggeredTenKey(false), 10);
    EXPECT_EQ(GetTriggeredTenKey(true), 13);

    IO::GetDeviceHub().SetScreenTenKey(&screen);
    EXPECT_EQ(GetTriggeredTenKey(false), 7);
    EXPECT_TRUE(IsTenKeyDown(10) && IsTenKeyDown(11) && IsTenKeyDown(40) && !IsTenKeyDown(9));
}

TEST(Card, OutlivesItsRemovalWhileItIsHeld) {
    IoRig rig;
    CCardUnitDevice& unit = IO::GetDeviceHub().GetCardUnit();
    cabinet::SetCard(cabinet::Card::FromText("E004010203040506"));
    unit.StartRead();
    rig.RunFrames(15);
    const auto card = [] { return std::tuple(GetCardId(), GetCardNumber(), GetCardKind()); };
    const auto read = card();
    EXPECT_EQ(GetCardId(), "E004010203040506");

    SetCardHold(true);
    cabinet::SetCard(std::nullopt);
    unit.StartRead();
    rig.RunFrames(15);
    EXPECT_FALSE(IsCardInserted());
    EXPECT_EQ(card(), read);

    SetCardHold(false);
    EXPECT_EQ(card(), std::tuple("", "", qzio::CardKind::None));
}

TEST(Pads, FollowKnobsAndButtons) {
    IoRig rig;
    cPadVol stopping(Knob::Left, 0, 127, 2);
    cPadVol wrapping(Knob::Both, 0, 127, 2);
    wrapping.SetWrap(true);
    cPadTickVol ticking(Knob::Right, 85, 60);
    cPadButton buttons;

    cabinet::TurnKnob(cabinet::Knob::Left, 70 * 256, 200ms);
    rig.RunFrames(15);
    EXPECT_EQ(stopping.GetValue(), 127);
    EXPECT_EQ(wrapping.GetValue(), 13);

    cabinet::TurnKnob(cabinet::Knob::Right, 342 * 64, 1ms);
    cabinet::SetButton(cabinet::Button::Start, true);
    rig.RunFrames();
    EXPECT_EQ(ticking.GetSteps(), 0);
    EXPECT_EQ(buttons.GetPressed(), 1U << 6);
    rig.RunFrames(2);
    cabinet::SetButton(cabinet::Button::Start, false);
    rig.RunFrames();
    EXPECT_EQ(std::pair(buttons.GetPressed(), buttons.GetReleased()), std::pair(0U, 1U << 6));
}

TEST(Pads, AreListedUpTo24) {
    IoRig rig;
    std::array<cPadButton, 25> pads;
    cabinet::SetButton(cabinet::Button::BtA, true);
    rig.RunFrames();
    EXPECT_EQ(pads[23].GetPressed(), 1U);
    EXPECT_EQ(pads[24].GetPressed(), 0U);
}

}  // namespace
