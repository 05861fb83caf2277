/*
 * Answers queries about switches, knobs and keys by asking the hub's device objects anew at each
 * call. Nothing is kept here, so a newly attached board is seen at once. Trigger, count and knob
 * queries mix in the aging simulation, while GetSwitchState gives the bare device state that they
 * build on.
 */
#include "qzio/hub/switches.h"

#include <cstdint>
#include <cstdlib>

#include "qzio/api/arcade_common.h"
#include "qzio/api/card_reader.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/api/sound_jack.h"
#include "qzio/hub/device_hub.h"

namespace IO {
namespace {

constexpr int kCoarseKnobShift = 8;
constexpr int kMaxKnobDelta = 16;

bool IsAgingPress(Switch id) {
    const AgingSimulation& aging = GetDeviceHub().GetAging();
    return (id == Switch::Start && aging.IsStartPressed()) || (id == Switch::Service && aging.IsServicePressed());
}

}  // namespace

qzio::api::HeldCount GetSwitchState(Switch id) {
    const CDeviceHub& hub = GetDeviceHub();
    if (id >= Switch::Start && id <= Switch::FxR) {
        // Buttons are numbered from Start, which is 3, so BtA with id 4 becomes button 1.
        const qzio::Button button{static_cast<std::uint32_t>(id) - static_cast<std::uint32_t>(Switch::Start)};
        return hub.GetGameInput().GetProcessedHistory().Held(button);
    }
    switch (id) {
        case Switch::Test: return hub.GetArcadeCommon().GetTest();
        case Switch::Service: return hub.GetArcadeCommon().GetService();
        case Switch::Coin: return hub.GetArcadeCommon().GetCoinState(0).coinSwitch;
        case Switch::SecondCoin: return hub.GetArcadeCommon().GetCoinState(1).coinSwitch;
        case Switch::Headphones: return hub.GetSoundJack().GetJack(0).first;
        case Switch::Recorder: return hub.GetSoundJack().GetJack(0).second;
        default: return {};
    }
}

bool IsSwitchTriggered(Switch id) {
    return GetSwitchState(id).IsTriggered() || IsAgingPress(id);
}

std::uint32_t GetSwitchCount(Switch id) {
    if (id == Switch::Service || id == Switch::Start)
        return GetSwitchState(id).IsHeld() || IsAgingPress(id);
    return GetSwitchState(id).Frames();
}

int GetKnobDelta(Knob knob) {
    const auto index = static_cast<std::uint32_t>(knob);
    if (index >= qzio::kKnobCount)
        return 0;
    CDeviceHub& hub = GetDeviceHub();
    const auto& positions = hub.GetGameInput().GetProcessedHistory().knob[index];
    // Each position loses its low 8 bits before the subtraction: 0x01FF to 0x0300 gives 3 - 1 = 2.
    // Passing zero from 255 to 2 gives -253, which is beyond kMaxKnobDelta.
    const int delta = (positions.current >> kCoarseKnobShift) - (positions.previous >> kCoarseKnobShift);
    // The aging step is a signed turn stored in 16 bits: a turn to the left must stay a turn to the left.
    const int agingStep = static_cast<std::int16_t>(hub.GetAging().GetKnobStep(index));
    // The aging step is added after the jump check, so the limit does not apply to it. A step of
    // 0xFF00 is -256 as a signed value and adds -1.
    return (std::abs(delta) > kMaxKnobDelta ? 0 : delta) + (agingStep >> kCoarseKnobShift);
}

bool IsTenKeyTriggered(int key) {
    return !IsCardDetected() && GetDeviceHub().GetNumPad().GetKey(key).IsTriggered();
}

bool IsTenKeyHeld(int key) {
    return !IsCardDetected() && GetDeviceHub().GetNumPad().GetKey(key).IsHeld();
}

bool IsCardDetected() {
    return GetDeviceHub().GetCardReader().IsCardDetected();
}

}  // namespace IO
