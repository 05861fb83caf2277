#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/cabinet/cabinet.h"
#include "io/lamps.h"
#include "io/led/patterns.h"
#include "io/led/reader_led.h"
#include "io/led/tape_effects.h"
#include "io/led/zones.h"
#include "qzio/hub/device_hub.h"
#include "tests/support/io_rig.h"

namespace {

using namespace IOUtility;
using namespace IOUtility::Led::WLK;
using Led::Color;
using testing::Each;
using testing::ElementsAre;

/// What the older cabinet's zone shows, as 0xRRGGBB.
int ZoneColor(int zone) {
    constexpr int kChannels[5][3] = {{28, 29, 30}, {31, 32, 33}, {0, 1, 3}, {4, 5, 6}, {18, 19, 20}};
    const auto levels = cabinet::GetOutputs().ledChannels;
    return levels[kChannels[zone][0]] << 16 | levels[kChannels[zone][1]] << 8 | levels[kChannels[zone][2]];
}

std::vector<float> Reds(const Channel& channel) {
    std::vector<float> reds;
    for (const Color& color : channel)
        reds.push_back(color.red);
    return reds;
}

TEST(ButtonLamps, BlinkAndFollowTheirButtons) {
    IoRig rig;
    ButtonLamps& lamps = GetButtonLamps() = {};
    lamps.modes = {LampMode::Blink, LampMode::Blink, LampMode::WhileHeld, LampMode::WhileHeld,
                   LampMode::On,    LampMode{5},     LampMode::On};
    cabinet::SetButton(cabinet::Button::BtA, true);
    cabinet::SetButton(cabinet::Button::BtB, true);
    rig.RunFrames();
    lamps[Button::FxR] = LampMode::Keep;
    for (int frame = 1; frame < 130; ++frame) {
        rig.RunFrames();
        ASSERT_THAT(cabinet::GetOutputs().buttonLamps,
                    ElementsAre(frame >= 60 && frame < 120, true, true, false, true, false, true))
            << frame;
    }

    lamps.enableRequested = false;
    ClearButtonLamps();
    rig.RunFrames();
    lamps.SetAll(LampMode::On);
    rig.RunFrames();
    EXPECT_THAT(cabinet::GetOutputs().buttonLamps, Each(false));
}

TEST(ButtonLamps, SweepToAndFro) {
    IoRig rig;
    (GetButtonLamps() = {}).SetAll(LampMode::Sweep);
    std::string lit;
    for (int step = 0; step < 13; ++step) {
        rig.RunFrames(10);
        for (int lamp = 0; lamp < 7; ++lamp)
            lit.append(cabinet::GetOutputs().buttonLamps[lamp], "SABCDLR"[lamp]);
    }
    EXPECT_EQ(lit, "ALBSCRDRCSBLA");
}

TEST(LedPatterns, ColourTheZonesByFrame) {
    constexpr int kUntouched = 0x010101;
    const struct {
        int pattern, frame, zone, color;
    } cases[] = {
        {0, 5, 4, 0},          {1, 300, 4, 0x2C2C2C},   {2, 29, 0, 0xF6F6F6},  {2, 210, 0, 0xFFFFFF},
        {2, 239, 3, 0x090909}, {2, 240, 0, 0},          {3, 47, 0, 0x247A9A},  {3, 72, 3, 0x266795},
        {3, 80, 0, 0x247A9A},  {4, 16, 1, 0xFFFF10},    {7, 255, 1, 0x2185FF}, {4, 314, 1, 0xFF2185},
        {4, 315, 1, 0xFFA5FF}, {4, 316, 1, kUntouched}, {5, 0, 2, 0xFFFFFF},   {5, 0, 3, 0x2C83B3},
        {5, 13, 0, 0x2F86BC},  {6, 26, 3, 0x247A9A},    {6, 26, 2, 0x1C617B},  {8, 1, 3, 0x1C486D},
        {9, 0, 4, kUntouched},
    };
    IoRig rig;
    for (const auto& c : cases) {
        SetAllLedColor(1, 1, 1);
        RequestPatternZones(GetLedColorQueue(), static_cast<LedPattern>(c.pattern), c.frame, {});
        rig.RunFrames();
        EXPECT_EQ(ZoneColor(c.zone), c.color) << c.pattern << " at " << c.frame;
    }
}

TEST(LedPatterns, ShowThePrinterInTheStatusZone) {
    using State = PrinterLight::State;
    const struct {
        LedPattern pattern;
        int frame;
        PrinterLight printer;
        int color;
    } cases[] = {
        {LedPattern::Title, 120, {State::Ready}, 0x00FF00},
        {LedPattern::Warning, 200, {State::Error}, 0x550000},
        {LedPattern::CardEntry, 120, {State::Unused, true}, 0},
        {LedPattern::Select, 7, {}, 0x000E00},
        {LedPattern::Beat, 8, {}, 0x0011FF},
        {LedPattern::TitleFlash, 360, {State::Ready, true}, 0xFFFF00},
    };
    IoRig rig;
    for (const auto& c : cases) {
        RequestPatternZones(GetLedColorQueue(), c.pattern, c.frame, c.printer);
        rig.RunFrames();
        EXPECT_EQ(ZoneColor(4), c.color) << c.frame;
    }
}

TEST(LedPatterns, RunOnTheFrameClockUntilRestarted) {
    IoRig rig;
    const auto run = [&](int frames, bool restart = false) {
        for (int i = 0; i < frames; ++i) {
            UpdateLedPattern(LedPattern::Warning, restart);
            rig.RunFrames();
        }
        return ZoneColor(0) & 0xFF;
    };
    EXPECT_EQ(run(30), 246);
    EXPECT_EQ(run(3, true), 0);
    EXPECT_EQ(run(29), 246);
    SetLedZoneColor(4, 9, 9, 9);
    EXPECT_EQ(run(1), 0);
}

TEST(LedZones, TakeTheirColoursOnBothCabinets) {
    IoRig rig;
    ResetLedColors();
    SetLedZoneColor(1, 100, 200, 50, 2);
    SetLedZoneColor(3, 100, 200, 50, 2, true);
    TurnOnPopLeds();
    rig.RunFrames();
    EXPECT_EQ(ZoneColor(1), 0x64C832);
    EXPECT_EQ(ZoneColor(3), 0xC8FF64);
    EXPECT_EQ(cabinet::GetOutputs().ledChannels[24], 128);
    std::vector<int> reds;
    for (const Channel& channel : GetWLKLedControl().channels)
        reds.push_back(Led::ToByte(channel.back().red));
    EXPECT_THAT(reds, ElementsAre(0, 0, 0, 100, 100, 200, 100, 100, 0, 0));

    IO::SetLedBaseColors(100, 200, 0, 20, 0, 30);
    EXPECT_EQ(GetLedColorQueue().table[0], (qzio::Rgb{200, 20, 30}));
    EXPECT_EQ(GetLedColorQueue().table[4], (qzio::Rgb{44, 20, 30}));
    EXPECT_EQ(GetLedColorQueue().table[5], (qzio::Rgb{100, 10, 15}));
}

TEST(ReaderLed, CirclesTheHuesIn360FramesWhileReading) {
    IoRig rig(test::Board::Wlk);
    IO::GetDeviceHub().GetCardUnit().StartRead();
    rig.RunFrames();
    for (const std::uint32_t color : {0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFF0000}) {
        rig.RunFrames(60);
        EXPECT_EQ(cabinet::GetOutputs().readerLed, color);
    }
    GetCardReaderLedUpdater().Disable();
    IO::GetDeviceHub().GetCardUnit().StopRead();
    rig.RunFrames(5);
    EXPECT_NE(cabinet::GetOutputs().readerLed, 0U);
    GetCardReaderLedUpdater().Enable();
    rig.RunFrames(2);
    EXPECT_EQ(cabinet::GetOutputs().readerLed, 0U);
}

TEST(LedTape, GlowsWhenBlackAndAppliesGammaAndGain) {
    IoRig rig(test::Board::Wlk);
    std::size_t bytes = 0;
    for (const auto& tape : cabinet::GetOutputs().tapes) {
        EXPECT_THAT(tape, Each(8));
        bytes += tape.size();
    }
    EXPECT_EQ(bytes, 428U * 3);

    WLKLed& block = GetWLKLedControl();
    FillAllChannels(block, {0.5F, 0.5F, 0.5F, 1});
    block.parameters.SetBrightness(1);
    block.parameters.SetChannelGain(9, 2);
    block.parameters.SetChannelGain(10, 0);
    rig.RunFrames(2);
    EXPECT_THAT(cabinet::GetOutputs().tapes[0], Each(111));
    EXPECT_THAT(cabinet::GetOutputs().tapes[9], Each(222));
}

TEST(LedTape, GivesEachShadeItsCurvedByteHoweverOftenAndInWhateverOrderItComes) {
    constexpr int kShades = 20000;
    constexpr float kGamma = 1.2F;
    WLKLed::ControlParameterImpl parameters;
    parameters.SetBrightness(1);
    for (const int stride : {1, 7919, 1}) {
        int mismatches = 0;
        for (int i = 0; i < kShades; ++i) {
            const float shade = static_cast<float>(i * stride % kShades) / kShades;
            const qzio::Rgb rgb = parameters.Convert(0, {shade, 1, 1 - shade, 1});
            mismatches += rgb.red != Led::ToByte(std::pow(shade, kGamma)) || rgb.green != 255 ||
                          rgb.blue != Led::ToByte(std::pow(1 - shade, kGamma));
        }
        EXPECT_EQ(mismatches, 0) << stride;
    }
}

TEST(LedTape, DrawsGradientsEitherWayRound) {
    const auto near = [](std::vector<float> reds) { return testing::Pointwise(testing::FloatNear(1e-3F), reds); };
    Channel channel(4);
    DrawLinearGradient(channel, {1, 0, Blend::Copy, Led::kBlack, Led::kWhite}, 0, 1);
    EXPECT_THAT(Reds(channel), near({1, 0.75F, 0.5F, 0.25F}));
    DrawRamp(channel, {0, 1, Blend::Copy, Led::kBlack, Led::kWhite}, 2);
    EXPECT_THAT(Reds(channel), near({0, 0.5F, 1, 1}));
    DrawSineGradient(channel, {0.5F, 1, Blend::Subtract, Led::kBlack, Led::kWhite}, 0, 1);
    DrawRamp(channel, {0.25F, 0.25F, Blend::Copy, Led::kWhite, Led::kWhite}, 1);
    EXPECT_THAT(Reds(channel), near({0, 0.5F, 1, 0.293F}));

    const Color layer[] = {{0.25F, 0, 0, 0.5F}};
    const float blended[] = {0.25F, 0.75F, 0.25F, 0.125F, 0.625F, 0.375F, 0.5F};
    for (std::uint32_t blend = 0; blend < std::size(blended); ++blend) {
        channel.assign(2, {0.5F});
        BlendChannel(channel, Blend{blend}, layer, 0, 9);
        EXPECT_THAT(Reds(channel), near({blended[blend], 0.5F})) << blend;
    }
}

TEST(LedTape, RunsItsEffects) {
    WLKLed block;
    RunHueFlash(block, 0.5F);
    EXPECT_EQ(PackColor(block.channels[5][46]), 0xFF802600);
    EXPECT_EQ(block.channels[5][47], Led::kClear);

    // At rest the level is 0.2: the wings begin in cyan at 0.36 and tape 7 in a pale cyan.
    RunBreathing(block, 0);
    EXPECT_EQ(PackColor(block.channels[3][0]), 0xFF005C5C);
    EXPECT_EQ(PackColor(block.channels[7][1]) & 0xFFFF, 0x3333U);

    // On the beat the wings run from white to pink and the short tapes are full.
    RunPulse(block, 0);
    EXPECT_EQ(PackColor(block.channels[4][0]), 0xFFFFFFFF);
    EXPECT_EQ(PackColor(block.channels[4][28]), 0xFFFF80D9);
    EXPECT_THAT(Reds(block.channels[1]), Each(0.8F));
    RunPulse(block, 1);
    EXPECT_LT(block.channels[6].front().red, block.channels[6].back().red);
    EXPECT_GT(block.channels[7].front().red, block.channels[7].back().red);
}

}  // namespace
