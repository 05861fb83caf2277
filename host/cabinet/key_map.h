#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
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
/// Held this long, a key turns its knob on at the speed of a step; the knob stops on the next whole step. Keys are seen
/// once a frame, so a tap of 300 ms may read as one of 300 ms and a slow frame: it is still a tap.
inline constexpr Duration kKnobKeyRepeatDelay = std::chrono::milliseconds(500);
/// A held key turns its knob on at this many fine steps a second, whatever the frame rate: a frame of up to 270 ms,
/// its edges included, turns it less than the game's menu filter takes for a jump (170 of 1024, IOUtility's kJump).
/// At 120 Hz a frame turns it more than twice as far as play needs to see a laser followed.
inline constexpr double kKnobKeyStepsPerSecond = 7;
inline constexpr double kKnobKeySpeed = kKnobKeyStepsPerSecond * kKnobStepUnits;

/// The game's menu filter takes a frame's turn of 2 units or less (IOUtility's kSlowLimit) for slow turning, which it
/// collects before it counts any and lets leak away: the ends of a turn would count late or short. So the keys begin
/// and end each turn with a jump of one unit more, and a frame that sees an edge sees at least that. Mid-turn a frame
/// shorter than about 5 ms sees 2 units or less, which the filter leaves for the next frame to see with its own.
inline constexpr int kKnobKeyEdgeUnits = 3 * 64;

/// How long the keys take to turn a knob this far.
constexpr Duration GetKnobKeyTime(int units) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(units / kKnobKeySpeed));
}

/// Turns as the keys do, at their speed and with their edges. Returns when the turn ends.
inline Time TurnKnobByKeys(Knob knob, int units, Time at = Now()) {
    const int edge = (units < 0 ? -1 : 1) * std::min(std::abs(units) / 2, kKnobKeyEdgeUnits);
    const int ramp = units - 2 * edge;
    const Time end = at + GetKnobKeyTime(std::abs(ramp));
    TurnKnob(knob, edge, Duration::zero(), at);
    TurnKnob(knob, ramp, end - at, at);
    TurnKnob(knob, edge, Duration::zero(), end);
    return end;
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
