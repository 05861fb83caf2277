#include <gtest/gtest.h>

#include <algorithm>

#include "host/cabinet/faults.h"
#include "host/display/keys.h"
#include "host/display/monitors.h"
#include "host/display/window.h"
#include "platform/math/random.h"
#include "qzio/api/arcade_common.h"
#include "qzio/api/card_reader.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"
#include "qzio/nativedevices/windows/windows_input.h"
#include "tests/support/cabinet_rig.h"

namespace {

using display::MessageType;
using IO::Switch;

TEST(KeyboardEmulation, FeedsOnlyItsOwnObjects) {
    test::CabinetRig rig(test::Board::Qxr);
    IO::CDeviceHub& hub = IO::GetDeviceHub();
    const auto send = [&](const display::Message& message) { hub.GetWindowsInput().HandleWindowMessage(message); };
    for (const int key :
         {display::vk::kEnter, int{'C'}, int{'T'}, int{'U'}, display::vk::kNumPad0 + 5, display::vk::kHome})
        send({.type = MessageType::KeyDown, .key = key});
    send({.type = MessageType::KeyDown, .key = 'A', .repeat = true});
    send({.type = MessageType::MouseMove, .x = 100, .y = 100});
    send({.type = MessageType::MouseMove, .x = 103, .y = 99, .keyState = display::kControlHeld});
    rig.RunFrames();

    const IO::CDeviceHub::Keyboard& keyboard = hub.GetKeyboard();
    const auto& history = keyboard.gameInput->GetRawHistory();
    EXPECT_EQ(history.At(history.end - 1).buttons, 0b1000001U);
    EXPECT_EQ(history.At(history.end - 3).buttons, 0b0000001U);
    EXPECT_EQ(history.knob[0].Delta(), 192);
    EXPECT_EQ(history.knob[1].Delta(), -64);
    EXPECT_TRUE(keyboard.arcadeCommon->GetTest().IsTriggered());
    EXPECT_TRUE(keyboard.arcadeCommon->GetCoinState(0).coinSwitch.IsTriggered());
    EXPECT_TRUE(keyboard.numPad->GetKey(5).IsHeld() && keyboard.numPad->GetKey(11).IsHeld());
    EXPECT_FALSE(IO::IsSwitchTriggered(Switch::Start) || IO::IsSwitchTriggered(Switch::Test) || IO::IsTenKeyHeld(5));
}

TEST(AgingSimulation, PressesAndTurnsUntilItIsSwitchedOff) {
    test::CabinetRig rig(test::Board::Qxr);
    IO::AgingSimulation& aging = IO::GetDeviceHub().GetAging();
    const auto framesUntil = [&](Switch id) {
        for (int frame = 1; frame < 700; ++frame) {
            rig.RunFrames();
            if (IO::IsSwitchTriggered(id))
                return frame;
        }
        return -1;
    };
    aging.SetEnabled(true);
    const int wait = framesUntil(Switch::Start);
    EXPECT_TRUE(wait > 480 && wait <= 580) << wait;
    EXPECT_EQ(IO::GetSwitchCount(Switch::Start), 1U);
    aging.SetStartCountdown(3);
    EXPECT_EQ(framesUntil(Switch::Start), 3);
    aging.SetServiceCountdown(2);
    EXPECT_EQ(framesUntil(Switch::Service), 2);
    aging.SetTestMode(true);
    EXPECT_EQ(framesUntil(Switch::Start), -1);
    EXPECT_TRUE(aging.GetKnobOffset(0) != 0 || aging.GetKnobOffset(1) != 0);

    aging.SetEnabled(false);
    EXPECT_EQ(IO::GetKnobDelta(IO::Knob::Left) + IO::GetKnobDelta(IO::Knob::Right), 0);
}

TEST(AgingSimulation, TurnsTheKnobsBothWaysByAtMostAQuarterOfTheirRange) {
    test::CabinetRig rig(test::Board::Qxr);
    GetRandomEngine().Seed(7);
    IO::GetDeviceHub().GetAging().SetEnabled(true);
    constexpr int kLargestTurn = 66;  // 16834 / 256, rounded away from zero
    int lowest = 0;
    int highest = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        rig.RunFrames();
        for (const IO::Knob knob : {IO::Knob::Left, IO::Knob::Right}) {
            const int delta = IO::GetKnobDelta(knob);
            lowest = std::min(lowest, delta);
            highest = std::max(highest, delta);
        }
    }
    IO::GetDeviceHub().GetAging().SetEnabled(false);
    EXPECT_LT(lowest, 0);
    EXPECT_GT(highest, 0);
    EXPECT_GE(lowest, -kLargestTurn);
    EXPECT_LE(highest, kLargestTurn);
}

TEST(Hardware, NamesTheMonitorsAndTheHighestKnownModel) {
    display::InstallMonitors({{.deviceId = "MONITOR\\qmd1120\\0001"},
                              {.deviceId = "DISPLAY\\QMD3060\\0002"},
                              {.deviceId = "MONITOR\\QMD2120\\0003", .active = false},
                              {.deviceId = "MONITOR\\QMD2060"}});
    MonitorInfo info;
    DetectMonitorModel(info);
    EXPECT_EQ(info.text, "QMD1120&QMD2060");
    EXPECT_EQ(info.model, 4);
    display::InstallMonitors(display::CabinetMonitors(display::Cabinet::Qxr));
}

TEST(Hardware, AsksTheDriveUntilItAnswers) {
    cabinet::SetFault(cabinet::Fault::DriveSilent, true);
    cabinet::SetFault(cabinet::Fault::DriveRotating, true);
    EXPECT_TRUE(IO::IsSsdDrive());
    cabinet::SetFault(cabinet::Fault::DriveSilent, false);
    EXPECT_FALSE(IO::IsSsdDrive());
    cabinet::ClearFaults();
    EXPECT_FALSE(IO::IsSsdDrive());
}

}  // namespace
