#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include "host/cabinet/cabinet.h"
#include "host/display/keys.h"

// The keys that stand for the cabinet's switches, here and in the game's own keyboard emulation.
namespace cabinet {

inline constexpr int kCoinKey = 'U';

/// A fine step of the game's menus: 85 of its 1024 units a turn, of ours 65536. It is half a coarse step, which a menu
/// that counts coarsely takes for a whole one once the knob rests.
inline constexpr int kKnobStepUnits = 85 * 64;
/// What a tap of a knob's key turns: a little more than a step, so that what the game's filter loses at either end
/// still leaves one.
inline constexpr int kKnobTapUnits = 90 * 64;
/// 450 units a frame at 120 Hz and 900 at 60 Hz: enough to follow a laser, and far from reading as a jump.
inline constexpr double kKnobKeySpeed = 54000;

/// How long the keys take to turn a knob this far.
constexpr Duration GetKnobKeyTime(int units) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(units / kKnobKeySpeed));
}

constexpr std::optional<Button> FindButtonOfKey(int key) {
    constexpr std::array<int, kButtonCount> kKeys = {display::vk::kEnter, 'A', 'S', 'D', 'F', 'Z', 'C', 'T', 'Y'};
    const auto found = std::ranges::find(kKeys, key);
    if (found == kKeys.end())
        return std::nullopt;
    return static_cast<Button>(found - kKeys.begin());
}

constexpr std::optional<int> FindTenKeyOfNumPadKey(int key) {
    constexpr int kDigitCount = 10;
    if (key >= display::vk::kNumPad0 && key < display::vk::kNumPad0 + kDigitCount)
        return key - display::vk::kNumPad0;
    if (key == display::vk::kDecimal)
        return kDigitCount;
    if (key == display::vk::kHome)
        return kDigitCount + 1;
    return std::nullopt;
}

}  // namespace cabinet
