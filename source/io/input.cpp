/*
 * Answers the game's questions about buttons, knobs and the ten-key for the current frame, mostly
 * from the device hub. Nothing is stored here: GetAnalogKnobValue gives positions, which the knob
 * tracker filters into ticks, and GetKnobDelta and the turn tests read those ticks back. Tick
 * results are therefore only as fresh as the tracker's last Update.
 */
#include "io/input.h"

#include <cstdlib>

#include "io/knob_tracker.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"

namespace IOUtility {
namespace {

constexpr std::uint32_t kFirstRepeatFrame = 36;
constexpr std::uint32_t kRepeatPeriod = 24;
/// From the board's 16 bits to 10.
constexpr int kKnobShift = 6;
constexpr int kDigitCount = 10;

}  // namespace

bool IsTriggered(Switch id) {
    return IO::IsSwitchTriggered(id);
}

bool IsHeld(Switch id) {
    return IO::GetSwitchCount(id) != 0;
}

bool IsTriggeredOrRepeated(Switch id) {
    const std::uint32_t frames = IO::GetSwitchState(id).Frames();
    // The first comparison keeps the unsigned subtraction from wrapping below 36. Counts 36, 60
    // and 84 repeat; 59 leaves 23 and does not.
    return IsTriggered(id) || (frames >= kFirstRepeatFrame && (frames - kFirstRepeatFrame) % kRepeatPeriod == 0);
}

bool IsAnyBtTriggered() {
    return IsTriggered(Switch::BtA) || IsTriggered(Switch::BtB) || IsTriggered(Switch::BtC) || IsTriggered(Switch::BtD);
}

bool IsAnyFxTriggered() {
    return IsTriggered(Switch::FxL) || IsTriggered(Switch::FxR);
}

bool IsAnyFxHeld() {
    return IsHeld(Switch::FxL) || IsHeld(Switch::FxR);
}

bool IsBothFxTriggered() {
    return IsBothFxHeld() && IsAnyFxTriggered();
}

bool IsBothFxHeld() {
    return IsHeld(Switch::FxL) && IsHeld(Switch::FxR);
}

std::uint32_t GetAnalogKnobValue(Knob knob) {
    const auto index = static_cast<std::uint32_t>(knob);
    if (index >= qzio::kKnobCount)
        return 0;
    IO::CDeviceHub& hub = IO::GetDeviceHub();
    const std::uint32_t position = hub.GetGameInput().GetRawHistory().knob[index].current >> kKnobShift;
    // The modulo closes the circle once the aging offset is added: 1000 + 100 gives 76.
    return (position + (hub.GetAging().GetKnobOffset(index) >> kKnobShift)) % kKnobUnitsPerTurn;
}

int GetAnalogKnobDelta(Knob knob) {
    return IO::GetKnobDelta(knob);
}

int GetKnobDelta(Knob knob, KnobResolution resolution, bool accelerate) {
    // Each knob is accelerated before the sum: 4 and 1 ticks give 8 + 1 = 9, where accelerating
    // their sum of 5 would give 10.
    if (knob == Knob::Both)
        return GetKnobDelta(Knob::Left, resolution, accelerate) + GetKnobDelta(Knob::Right, resolution, accelerate);
    const int ticks = GetKnobTracker().GetTicks(knob, resolution);
    return accelerate ? AccelerateKnobTicks(ticks) : ticks;
}

bool IsKnobTurnedRight(Knob knob, KnobResolution resolution) {
    if (knob == Knob::Both)
        return IsKnobTurnedRight(Knob::Left, resolution) || IsKnobTurnedRight(Knob::Right, resolution);
    return GetKnobDelta(knob, resolution) > 0;
}

bool IsKnobTurnedLeft(Knob knob, KnobResolution resolution) {
    if (knob == Knob::Both)
        return IsKnobTurnedLeft(Knob::Left, resolution) || IsKnobTurnedLeft(Knob::Right, resolution);
    return GetKnobDelta(knob, resolution) < 0;
}

int AccelerateKnobTicks(int ticks) {
    constexpr int kDoubleFrom = 4;
    // Integer division drops the half toward zero, so both directions match: 1 stays 1, 3 becomes
    // 4, -3 becomes -4, and 4 jumps to 8.
    return std::abs(ticks) >= kDoubleFrom ? 2 * ticks : 3 * ticks / 2;
}

int ToTenKeyIndex(int key) {
    return key >= 0 && key < qzio::kTenKeyVoid ? key : qzio::kTenKeyVoid;
}

bool IsTenKeyTriggered(int key) {
    const IO::IScreenTenKey* screen = IO::GetDeviceHub().GetScreenTenKey();
    // Only the screen gets the mapped key; the reader's pad is asked for the number as given.
    return (screen && screen->IsTriggered(ToTenKeyIndex(key))) || IO::IsTenKeyTriggered(key);
}

bool IsTenKeyDown(int key) {
    const IO::IScreenTenKey* screen = IO::GetDeviceHub().GetScreenTenKey();
    return (screen && screen->IsDown(ToTenKeyIndex(key))) || IO::IsTenKeyHeld(key);
}

int GetTriggeredTenKey(bool digitsOnly) {
    // 0 is a real key, so callers must compare the result with kNoTenKey instead of testing it for
    // zero.
    for (int key = 0; key < (digitsOnly ? kDigitCount : qzio::kTenKeyCount); ++key) {
        if (IsTenKeyTriggered(key))
            return key;
    }
    return kNoTenKey;
}

bool IsAgingMode() {
    return IO::GetDeviceHub().GetAging().IsEnabled();
}

}  // namespace IOUtility
