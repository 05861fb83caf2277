#pragma once

#include <cstdint>

#include "qzio/hub/switches.h"
#include "qzio/records.h"

// Buttons, knobs and the ten-key as of this frame.
namespace IOUtility {

using IO::Knob;
using IO::Switch;

/// A tick is 85, 128 or 170 of a turn's 1024 units: 30, 45 or 60 degrees.
enum class KnobResolution : std::uint32_t { Fine = 0, Medium = 1, Coarse = 2 };

inline constexpr int kKnobResolutionCount = 3;
inline constexpr int kUnitsPerKnobTick[kKnobResolutionCount] = {85, 128, 170};
inline constexpr int kKnobUnitsPerTurn = 1024;

/// What GetTriggeredTenKey gives when no key was pressed.
inline constexpr int kNoTenKey = 13;

bool IsTriggered(Switch id);
bool IsHeld(Switch id);
/// On the first frame of a press, on the 36th, and on every 24th after that.
bool IsTriggeredOrRepeated(Switch id);
bool IsAnyBtTriggered();
bool IsAnyFxTriggered();
bool IsAnyFxHeld();
/// The menus' "back": both are down, and one of them only just.
bool IsBothFxTriggered();
bool IsBothFxHeld();

/// The position, 0 to 1023.
std::uint32_t GetAnalogKnobValue(Knob knob);
/// The movement in 1/256 of a turn.
int GetAnalogKnobDelta(Knob knob);

/// This frame's ticks, positive to the right; for Both their sum. `accelerate` makes fast turns count up to double.
int GetKnobDelta(Knob knob, KnobResolution resolution = KnobResolution::Fine, bool accelerate = false);
/// For Both: whether either one did.
bool IsKnobTurnedRight(Knob knob, KnobResolution resolution = KnobResolution::Fine);
bool IsKnobTurnedLeft(Knob knob, KnobResolution resolution = KnobResolution::Fine);
int AccelerateKnobTicks(int ticks);

/// The on-screen key that stands for a key: anything unknown is the void key.
int ToTenKeyIndex(int key);
/// Keys 0 to 9, qzio::kTenKeyDoubleZero and qzio::kTenKeyVoid, on the reader's pad or on the sub-monitor.
bool IsTenKeyTriggered(int key);
bool IsTenKeyDown(int key);
/// The lowest key that was just pressed, or kNoTenKey.
int GetTriggeredTenKey(bool digitsOnly);

/// Whether the cabinet is playing by itself.
bool IsAgingMode();

}  // namespace IOUtility
