/*
 * Works out what the cabinet's lights show in each ALL LED mode and passes it to the devices.
 * StepOutputs turns a frame count into a step and rewrites the caller's rows, except in Free and
 * Game, which leave them alone. SendOutputs then copies the rows to the hardware without looking
 * at the mode, so a caller has to heed the false that StepOutputs returns for Game.
 */
#include "scene/test_menu/qc/qc_outputs.h"

#include "io/lamps.h"
#include "io/led/color.h"
#include "io/led/tape.h"
#include "qzio/api/arcade_common.h"
#include "qzio/hub/device_hub.h"

namespace QCTestSpace {
namespace {

// Indexed by the value of LedColor; Off is also fully transparent.
constexpr QZ2D::ColorF kColors[kLedColorCount] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}};
/// The four that AUTO runs through: all but OFF.
constexpr std::uint32_t kAutoColorCount = 4;
constexpr std::uint32_t kFirstReaderStep = kLedChannelCount * kAutoColorCount;
constexpr std::uint32_t kFirstLampStep = kFirstReaderStep + kAutoColorCount;
// 10 channels * 4 colours = 40, plus 4 for the reader and 7 lamps, is 51. A changed light count
// fails here instead of leaving SetAuto with a wrong range.
static_assert(kFirstLampStep + kLampCount == kAutoStepCount);

void SetAllOutputs(QcOutputRows& rows, bool on) {
    rows.channels.fill(on ? LedColor::White : LedColor::Off);
    rows.reader = on ? LedColor::White : LedColor::Off;
    rows.lamps.fill(on);
}

// Needs a step below kAutoStepCount. Step 13 lights channel 13 / 4 = 3 in colour 13 % 4 = 1, red;
// step 42 makes the reader green; step 45 lights lamp 1.
void SetAuto(QcOutputRows& rows, std::uint32_t step) {
    SetAllOutputs(rows, false);
    if (step < kFirstReaderStep)
        rows.channels[step / kAutoColorCount] = static_cast<LedColor>(step % kAutoColorCount);
    else if (step < kFirstLampStep)
        rows.reader = static_cast<LedColor>(step - kFirstReaderStep);
    else
        rows.lamps[step - kFirstLampStep] = true;
}

IOUtility::Led::Color ToLedColor(LedColor color) {
    const QZ2D::ColorF& c = ToColor(color);
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

void AllOutputsOn(QcOutputRows& rows) {
    SetAllOutputs(rows, true);
}

void AllOutputsOff(QcOutputRows& rows) {
    SetAllOutputs(rows, false);
}

const QZ2D::ColorF& ToColor(LedColor color) {
    return kColors[static_cast<std::size_t>(color)];
}

bool StepOutputs(QcOutputRows& rows, std::uint32_t ledFrames) {
    const std::uint32_t step = ledFrames / kLedStepFrames;
    switch (rows.mode) {
        case AllLedMode::Auto: SetAuto(rows, step % kAutoStepCount); return true;
        // Begins dark: frames 0 to 119 are off, 120 to 239 on.
        case AllLedMode::Flash: SetAllOutputs(rows, step % 2 != 0); return true;
        case AllLedMode::On: AllOutputsOn(rows); return true;
        case AllLedMode::Off: AllOutputsOff(rows); return true;
        case AllLedMode::Free: return true;
        case AllLedMode::Game: return false;
    }
    return false;
}

void SendOutputs(const QcOutputRows& rows) {
    auto& leds = IOUtility::GetWLKLedControl();
    for (std::uint32_t channel = 0; channel < kLedChannelCount; ++channel)
        IOUtility::FillLedChannel(leds, channel, ToLedColor(rows.channels[channel]));
    IO::GetDeviceHub().GetArcadeCommon().SetCardReaderLed(IOUtility::Led::ToRgb(ToLedColor(rows.reader)));
    IOUtility::ButtonLamps& lamps = IOUtility::GetButtonLamps();
    for (std::size_t lamp = 0; lamp < kLampCount; ++lamp)
        lamps.modes[lamp] = rows.lamps[lamp] ? IOUtility::LampMode::On : IOUtility::LampMode::Off;
}

}  // namespace QCTestSpace
