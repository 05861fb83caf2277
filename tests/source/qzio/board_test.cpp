/*
 * Presses, coins, cards and knobs are set on the simulated cabinet, frames are run, and the hub is
 * asked what it saw; outputs go the other way, from the hub to GetOutputs. EitherBoard repeats its
 * tests on both boards, while the tests named for one board or reader build their own rig. Changes
 * on either side take effect as frames run, so the number of frames between a change and its check
 * is part of each test. A few tests leave the hub out and drive the boot loader directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/cabinet/cabinet.h"
#include "host/cabinet/faults.h"
#include "qzio/api/arcade_common.h"
#include "qzio/api/card_reader.h"
#include "qzio/api/leds.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/boot_loader.h"
#include "qzio/clock.h"
#include "qzio/hal.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"
#include "tests/support/cabinet_rig.h"
#include "tests/support/sandbox.h"

// The whole way from the simulated cabinet through a board's library and driver to the hub, and back.
namespace {

using namespace std::chrono_literals;
using IO::Switch;
using test::Board;
using testing::ElementsAre;

IO::CDeviceHub& Hub() {
    return IO::GetDeviceHub();
}

/// The first millisecond from `since` on at which the ring shows the button down; -1 if there is none.
std::int64_t FindPress(qzio::Button button, std::uint64_t since) {
    const auto& history = Hub().GetGameInput().GetProcessedHistory();
    for (std::uint64_t time = since; time < history.end; ++time) {
        if (history.At(time).IsPressed(button))
            return static_cast<std::int64_t>(time);
    }
    return -1;
}

// Attaches the hub in the constructor, so each test starts with a board connected and runs once
// for each board.
class EitherBoard : public testing::TestWithParam<Board>, protected test::CabinetRig {
protected:
    EitherBoard() : CabinetRig(GetParam()) { Attach(); }

    void ReadCard(const char* id, bool restart = false) {
        cabinet::SetCard(cabinet::Card::FromText(id));
        Hub().GetCardUnit().StartRead(restart);
        // An id takes nine polls to arrive, as the reader test below shows, so 15 frames leave
        // some to spare.
        RunFrames(15);
    }
};

INSTANTIATE_TEST_SUITE_P(, EitherBoard, testing::Values(Board::Qxr, Board::Wlk), testing::PrintToStringParamName());

TEST_P(EitherBoard, ReportsEachButtonAsItsOwnSwitch) {
    const std::pair<const char*, Switch> buttons[] = {
        {"START", Switch::Start}, {"BT-A", Switch::BtA},  {"BT-B", Switch::BtB},
        {"BT-C", Switch::BtC},    {"BT-D", Switch::BtD},  {"FX-L", Switch::FxL},
        {"FX-R", Switch::FxR},    {"TEST", Switch::Test}, {"SERVICE", Switch::Service}};
    for (const auto& [name, id] : buttons) {
        cabinet::SetButton(cabinet::FindButton(name).value(), true);
        RunFrames();
        // Asks for all the switches, not just the pressed one, so that a button wired to two of
        // them is caught.
        for (std::uint32_t other = 0; other < 20; ++other)
            EXPECT_EQ(IO::IsSwitchTriggered(Switch{other}), Switch{other} == id) << name << " " << other;
        RunFrames();
        EXPECT_FALSE(IO::IsSwitchTriggered(id));
        // Two frames into the press most switches have counted both, while Start and Service stay
        // at 1.
        EXPECT_EQ(IO::GetSwitchCount(id), id == Switch::Start || id == Switch::Service ? 1U : 2U) << name;
        EXPECT_EQ(Hub().GetInputSwitchDevice().GetTriggeredBits() == 0x4000, id == Switch::Test) << name;
        cabinet::SetButton(cabinet::FindButton(name).value(), false);
        RunFrames(4);
    }
}

// A press of 300 microseconds, far shorter than a frame, must still be found, and at its own time
// rather than at the frame's.
TEST_P(EitherBoard, PlacesAPressAtItsOwnTimeWithinHalfAStep) {
    for (int round = 0; round < 48; ++round) {
        // Slow frames make the board drop samples, after which the driver numbers them afresh.
        if (round % 4 == 3) {
            zel::SleepFor(101ms);
            RunFrames(2);
        }
        const std::uint64_t since = qzio::native::GetTimeMs64();
        // The press is set for a moment still to come, 5 ms before the end of the next frame, so
        // that RunFrames passes over it.
        const zel::Duration pressed = zel::Now() + FramePeriod() - 5ms;
        cabinet::SetButton(cabinet::Button::BtA, true, pressed);
        cabinet::SetButton(cabinet::Button::BtA, false, pressed + 300us);
        RunFrames();

        // When no press is found, the -1 makes this far too small and the first check below fails.
        const std::int64_t late = FindPress(qzio::Button::BtA, since) - pressed / 1ms;
        EXPECT_GE(late, -SampleStepMs() / 2) << round;
        EXPECT_LT(late, SampleStepMs() / 2) << round;
        // The release and the stretched press must be over before the next round searches for its
        // own.
        RunFrames(4);
    }
}

// A turn is given in coarse steps of 256. Steps up to 16 either way come through, and 17 is
// dropped as a jump. Going from 250 to 3 looks like -247 to the coarse delta and is dropped too,
// while the full position still wraps correctly: 259 * 256 % 65536 = 768.
TEST_P(EitherBoard, TurnsKnobsAndDropsJumpsFromTheCoarseDelta) {
    const struct {
        int turn;
        int delta;
    } steps[] = {{16, 16}, {17, 0}, {-16, -16}, {233, 0}, {9, 0}, {-1, -1}};  // The 9 goes from 250 to 3.
    int position = 0;
    for (const auto& step : steps) {
        cabinet::TurnKnob(cabinet::Knob::Right, step.turn * 256, 1ms);
        position += step.turn * 256;
        RunFrames();
        EXPECT_EQ(Hub().GetGameInput().GetProcessedHistory().knob[1].current, position % 65536);
        EXPECT_EQ(IO::GetKnobDelta(IO::Knob::Right), step.delta) << step.turn;
        EXPECT_EQ(IO::GetKnobDelta(IO::Knob::Left), 0);
    }
}

TEST_P(EitherBoard, CountsCoinsAndObeysBlockerAndCounter) {
    qzio::api::ArcadeCommon& common = Hub().GetArcadeCommon();
    cabinet::InsertCoin();
    RunFrames();
    EXPECT_TRUE(IO::IsSwitchTriggered(Switch::Coin));
    EXPECT_EQ(common.GetCoinCount(), 1U);

    common.SetCoinCounter(0, true);
    // Closing slot 2 must not touch slot 0: the two coins below still go in.
    common.SetCoinBlocker(2, false);
    RunFrames();
    cabinet::InsertCoin();
    cabinet::InsertCoin();
    RunFrames();
    EXPECT_EQ(common.GetCoinCount(), 3U);
    // The first coin went in before the counter was switched on, so the meter shows two of the
    // three.
    EXPECT_EQ(cabinet::GetOutputs().coinMeter, 2);

    common.SetCoinBlocker(0, false);
    RunFrames();
    EXPECT_FALSE(cabinet::InsertCoin());
    EXPECT_FALSE(common.GetCurrentInput().slot[0].blockerOpen);
}

// The 300 lamp commands are more than an output queue of 256 takes, yet the blocker set after them
// must still reach the board.
TEST_P(EitherBoard, GetsTheCoinOutputsPastAFullQueueAndAnAttach) {
    for (int i = 0; i < 300; ++i)
        Hub().GetArcadeCommon().SetCardReaderLed({});
    Hub().GetArcadeCommon().SetCoinBlocker(0, false);
    RunFrames();
    EXPECT_FALSE(cabinet::GetOutputs().coinBlockerOpen);

    IO::ReleaseDeviceHub();
    // Set while no board is attached, these two must be kept and handed over by Attach, since the
    // coin goes in before another frame is run.
    Hub().GetArcadeCommon().SetCoinBlocker(0, true);
    Hub().GetArcadeCommon().SetCoinCounter(0, true);
    Attach();
    EXPECT_TRUE(cabinet::InsertCoin());
    RunFrames();
    EXPECT_EQ(cabinet::GetOutputs().coinMeter, 1);
}

// A plain read gives the kind, id and number without raising IsCardDetected; the read with restart
// raises it.
TEST_P(EitherBoard, TakesACardOnce) {
    CCardUnitDevice& unit = Hub().GetCardUnit();
    ReadCard("E004010203040506");
    EXPECT_EQ(unit.GetCardKind(), qzio::CardKind::Iso15693);
    EXPECT_EQ(unit.GetCardId(), "E004010203040506");
    EXPECT_EQ(unit.GetCardNumber().size(), 16U);
    EXPECT_FALSE(IO::IsCardDetected());

    unit.ClearCard();
    // After clearing, the same card must not be taken again, however long it stays in place.
    RunFrames(40);
    EXPECT_EQ(unit.GetCardId(), "");

    // An id that begins with E005 in place of E004 gives no card kind.
    ReadCard("E005010203040506");
    EXPECT_EQ(unit.GetCardKind(), qzio::CardKind::None);
    EXPECT_FALSE(IO::IsCardDetected());

    const zel::Duration started = zel::Now();
    ReadCard("012E0000000000AB", true);
    EXPECT_EQ(unit.GetCardKind(), qzio::CardKind::Felica);
    EXPECT_TRUE(IO::IsCardDetected());
    EXPECT_GT(unit.GetReadStartTime(), started);

    unit.StopRead();
    // With the unit disabled, even a new StartRead with a card in place brings no number.
    unit.SetEnabled(false);
    ReadCard("E004010203040506");
    EXPECT_EQ(unit.GetCardNumber(), "");
}

TEST_P(EitherBoard, WaitsForACardAndKeepsTheTenKeyDeadMeanwhile) {
    Hub().GetCardUnit().StartRead();
    RunFrames(60);
    cabinet::SetTenKey(5, true);
    RunFrames(2);
    // While a card is being waited for, a pressed key is not reported; the keys come back once the
    // card has been read.
    EXPECT_FALSE(IO::IsTenKeyHeld(5));
    cabinet::SetTenKey(5, false);
    cabinet::SetCard(cabinet::Card::FromText("E004010203040506"));
    RunFrames(15);
    EXPECT_EQ(Hub().GetCardUnit().GetCardKind(), qzio::CardKind::Iso15693);

    for (int key = 0; key < 12; ++key) {
        cabinet::SetTenKey(key, true);
        RunFrames();
        // The keys run from 0 to 11, so -1 and 12 check that a number outside the range reads as
        // not pressed.
        for (int other = -1; other <= 12; ++other) {
            EXPECT_EQ(IO::IsTenKeyTriggered(other), other == key) << key << " " << other;
            EXPECT_EQ(IO::IsTenKeyHeld(other), other == key) << key << " " << other;
        }
        // No frame is run here, so the release reaches the board together with the next key's
        // press.
        cabinet::SetTenKey(key, false);
    }
}

TEST_P(EitherBoard, ReportsTheJackAndLightsLamps) {
    cabinet::SetJack(cabinet::Jack::Headphones);
    Hub().GetGameInput().SetButtonLamp(6, true);
    // There are seven lamps, 0 to 6, so number 7 must change nothing.
    Hub().GetGameInput().SetButtonLamp(7, true);
    RunFrames(2);
    EXPECT_EQ(IO::GetSwitchCount(Switch::Headphones), 2U);
    EXPECT_THAT(cabinet::GetOutputs().buttonLamps, ElementsAre(false, false, false, false, false, false, true));

    cabinet::SetJack(cabinet::Jack::Recorder);
    RunFrames(2);
    EXPECT_EQ(IO::GetSwitchCount(Switch::Headphones), 0U);
    // These counters go up once for each plug put in, unlike the switch count, which grows with
    // the frames and falls back to 0.
    EXPECT_EQ(Hub().GetSwitchCounters().headphones, 1U);
    EXPECT_EQ(Hub().GetSwitchCounters().recorder, 1U);
}

// The coins from before the attach only set the starting point. Nine more take the count from 250
// to 259, which is 3 in eight bits, and 3 - 250 is still 9 there.
TEST(NewerBoard, CountsCoinsAcrossTheWrapFromItsFirstStatusOn) {
    test::CabinetRig rig(Board::Wlk);
    for (int i = 0; i < 250; ++i)
        cabinet::InsertCoin();
    rig.Attach();
    EXPECT_EQ(Hub().GetArcadeCommon().GetCoinCount(), 0U);
    for (int i = 0; i < 9; ++i)
        cabinet::InsertCoin();
    rig.RunFrames();
    EXPECT_EQ(Hub().GetArcadeCommon().GetCoinCount(), 9U);
}

TEST(NewerBoard, TakesWatchdogResetAndReaderLed) {
    test::CabinetRig rig(Board::Wlk);
    rig.Attach();
    // The time is set in steps of 250 ms, one more than fit into the value asked for: 1 gives 250
    // and 250 gives 500. Zero stays zero, and the longest is 255 steps, 63750.
    for (const auto& [asked, set] : {std::pair{1, 250}, {250, 500}, {0, 0}, {180000, 63750}}) {
        Hub().GetArcadeCommon().SetWatchdogTime(asked);
        rig.RunFrames();
        EXPECT_EQ(cabinet::GetOutputs().watchdog.count(), set);
    }
    Hub().GetArcadeCommon().ResetIo();
    Hub().GetArcadeCommon().SetCardReaderLed({0x12, 0x34, 0x56});
    rig.RunFrames();
    EXPECT_EQ(cabinet::GetOutputs().ioResets, 1);
    EXPECT_EQ(cabinet::GetOutputs().readerLed, 0x123456U);
}

TEST(NewerBoard, SendsOnlyTheTapeThatChanged) {
    test::CabinetRig rig(Board::Wlk);
    rig.Attach();
    // Entry 211 of the frame is the second light of tape 5, so its colour lands at bytes 3 to 5 of
    // that tape.
    Hub().GetLedWLK().GetStagingFrame()[211] = {1, 2, 3};
    rig.RunFrames(5);

    std::vector<std::uint8_t> expected(94 * 3);
    std::ranges::copy(std::array{1, 2, 3}, expected.begin() + 3);
    // Five frames have run but the tape was written once, as nothing changed after the first.
    EXPECT_THAT(cabinet::GetOutputs().tapeWrites, ElementsAre(0, 0, 0, 0, 0, 1, 0, 0, 0, 0));
    EXPECT_EQ(cabinet::GetOutputs().tapes[5], expected);

    Hub().GetLedWLK().GetStagingFrame()[211] = {4, 5, 6};
    rig.RunFrames(5);
    std::ranges::copy(std::array{4, 5, 6}, expected.begin() + 3);
    EXPECT_THAT(cabinet::GetOutputs().tapeWrites, ElementsAre(0, 0, 0, 0, 0, 2, 0, 0, 0, 0));
    EXPECT_EQ(cabinet::GetOutputs().tapes[5], expected);
}

TEST(NewerBoard, PadsAShortTapeWithBlack) {
    test::CabinetRig rig(Board::Wlk);
    // The cast holds because the rig was built for this board.
    auto& loader = static_cast<qzio::native::wex::QuillmarrowWLKBootLoader&>(rig.Boot());
    loader.GetLedWLK()->GetOutputCallback().Register(1, [](auto&, qzio::LedWLKOutput& board) {
        const std::vector<qzio::Rgb> colors(10, {9, 9, 9});
        // There are ten tapes, 0 to 9, so the call for tape 10 must have no effect.
        board.SetTape(5, colors);
        board.SetTape(10, colors);
    });
    loader.Update();
    std::vector<std::uint8_t> expected(10 * 3, 9);
    // The ten given colours fill 30 bytes, and the rest of the 94 lights are zero.
    expected.resize(94 * 3);
    EXPECT_EQ(cabinet::GetOutputs().tapes[5], expected);
}

TEST(CardReader, GivesTheIdOnTheNinthPoll) {
    test::CabinetRig rig(Board::Wlk);
    qzio::BoardBootLoader& loader = rig.Boot();
    const auto reader = qzio::api::CardReader::Create(loader.GetCardReader());
    cabinet::SetCard(cabinet::Card::FromText("E004010203040506"));
    reader->StartRead();
    // The reader is polled once for each Update of the loader, without a hub. Stopping the read
    // then drops the id again.
    for (int poll = 1; poll <= 9; ++poll) {
        loader.Update();
        EXPECT_EQ(reader->GetCardId().IsCard(), poll == 9) << poll;
    }
    reader->StopRead();
    EXPECT_FALSE(reader->GetCardId().IsCard());
}

TEST(OlderBoard, DrivesItsLedChannels) {
    test::CabinetRig rig(Board::Qxr);
    rig.Attach();
    Hub().GetLedQXR().SetZoneColor(2, {10, 20, 30});
    Hub().GetLedQXR().SetZoneColor(0, {1, 2, 3});
    Hub().GetLedQXR().SetZoneColor(5, {9, 9, 9});
    Hub().GetPopLedQXR().SetPopLed(2, true);
    Hub().GetPopLedQXR().SetPopLed(3, true);
    Hub().GetGameInput().SetButtonLamp(0, true);
    rig.RunFrames();

    // Zone 2 uses channels 0, 1 and 3, leaving channel 2 dark, and zone 0 uses 28 to 30. Zone 5
    // shows on no channel, and the three on/off calls light two channels, 8 and 26, at 128.
    std::array<std::uint8_t, cabinet::kLedChannelCount> expected{10, 20, 0, 30};
    expected[8] = expected[26] = 128;
    std::ranges::copy(std::array{1, 2, 3}, expected.begin() + 28);
    EXPECT_EQ(cabinet::GetOutputs().ledChannels, expected);
}

TEST(OlderBoard, CountsACoinOnlyOnceItIsCollected) {
    test::CabinetRig rig(Board::Qxr);
    rig.Attach();
    // While this fault lasts, the coin is in the cabinet but not yet counted. It must not be lost
    // either: clearing the fault brings the count to 1.
    cabinet::SetFault(cabinet::Fault::CoinStock, true);
    cabinet::InsertCoin();
    rig.RunFrames(3);
    EXPECT_EQ(Hub().GetArcadeCommon().GetCoinCount(), 0U);
    cabinet::ClearFaults();
    rig.RunFrames(3);
    EXPECT_EQ(Hub().GetArcadeCommon().GetCoinCount(), 1U);
}

TEST(OlderReader, IgnoresAThirdKeyAndOutlivesAPowerFault) {
    test::CabinetRig rig(Board::Qxr);
    rig.Attach();
    // The keys are pressed one after another and stay down, so the third comes while two are
    // already held.
    for (const int key : {1, 2, 3}) {
        cabinet::SetTenKey(key, true);
        rig.RunFrames();
    }
    EXPECT_TRUE(IO::IsTenKeyHeld(1) && IO::IsTenKeyHeld(2) && !IO::IsTenKeyHeld(3));

    const test::LogCapture log;
    cabinet::SetFault(cabinet::Fault::ReaderPower, true);
    cabinet::SetCard(cabinet::Card::FromText("E004010203040506"));
    Hub().GetCardUnit().StartRead();
    rig.RunFrames(30);
    EXPECT_TRUE(log.Contains("OxioKrdu::CardReaderImpl::ProcessCommand"));
    EXPECT_EQ(Hub().GetCardUnit().GetCardId(), "");

    cabinet::ClearFaults();
    // The failed read is not picked up again by itself in this test; a new StartRead after the
    // fault has cleared gives the id.
    Hub().GetCardUnit().StartRead();
    rig.RunFrames(30);
    EXPECT_EQ(Hub().GetCardUnit().GetCardId(), "E004010203040506");
}

}  // namespace
