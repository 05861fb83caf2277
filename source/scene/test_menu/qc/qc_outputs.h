#pragma once

#include <array>
#include <cstdint>

#include "qz2d/types.h"

namespace QCTestSpace {

/// The "ALL LED" row: how the QC monitor drives the cabinet's lights.
enum class AllLedMode : std::uint32_t {
    /// One light after another, each for a step of 120 frames.
    Auto = 0,
    /// Everything on and off, a step each.
    Flash = 1,
    On = 2,
    Off = 3,
    /// Each light as its row says.
    Free = 4,
    /// Nothing is sent: the lights are the running scenes'.
    Game = 5,
};
inline constexpr int kAllLedModeCount = 6;

enum class LedColor : std::uint32_t { White = 0, Red = 1, Green = 2, Blue = 3, Off = 4 };
inline constexpr int kLedColorCount = 5;

inline constexpr int kLedChannelCount = 10;
/// START, BT-A to BT-D, FX-L and FX-R.
inline constexpr int kLampCount = 7;
inline constexpr std::uint32_t kLedStepFrames = 120;
/// Forty channel colours, four of the card reader and seven lamps.
inline constexpr std::uint32_t kAutoStepCount = 51;

/// The light rows of the monitor, which are also what is sent.
struct QcOutputRows {
    AllLedMode mode = AllLedMode::Auto;
    std::array<LedColor, kLedChannelCount> channels{};
    LedColor reader = LedColor::White;
    std::array<bool, kLampCount> lamps{};
};

/// Every light white and every lamp lit, and the rows showing it.
void AllOutputsOn(QcOutputRows& rows);
/// Every light and lamp dark, and the rows showing it.
void AllOutputsOff(QcOutputRows& rows);

/// Sets the rows as the mode has them after that many drawn frames. False in GAME mode, where nothing is sent.
bool StepOutputs(QcOutputRows& rows, std::uint32_t ledFrames);
/// To the LED channels, the card reader's LED and the button lamps.
void SendOutputs(const QcOutputRows& rows);

const QZ2D::ColorF& ToColor(LedColor color);

}  // namespace QCTestSpace
