/*
 * Turns each button's lamp mode into on or off once a frame and sends it to the input board.
 * Scenes change the shared ButtonLamps; UpdateButtonLamps combines it with the held state and
 * advances its frame count, which times Blink and Sweep.
 */
#include "io/lamps.h"

#include "qzio/api/quillmarrow_input.h"

namespace IOUtility {
namespace {

constexpr std::uint32_t kBlinkFrames = 60;
constexpr std::uint32_t kSweepStepFrames = 10;
// Twelve steps of 10 frames make a 120-frame round; BtA and BtD stand once, so the light does not
// linger at the ends.
constexpr Button kSweep[] = {Button::BtA, Button::FxL, Button::BtB, Button::Start, Button::BtC, Button::FxR,
                             Button::BtD, Button::FxR, Button::BtC, Button::Start, Button::BtB, Button::FxL};

bool IsLit(Button button, LampMode mode, bool held, std::uint32_t frame) {
    switch (mode) {
        case LampMode::Blink: return held || frame / kBlinkFrames % 2 == 1;
        case LampMode::WhileHeld: return held;
        case LampMode::On: return true;
        case LampMode::Sweep: return kSweep[frame / kSweepStepFrames % std::size(kSweep)] == button;
        default: return false;
    }
}

}  // namespace

ButtonLamps& GetButtonLamps() {
    static ButtonLamps lamps;
    return lamps;
}

void ClearButtonLamps() {
    GetButtonLamps().SetAll(LampMode::Off);
}

void UpdateButtonLamps(ButtonLamps& lamps, qzio::api::QuillmarrowInput& input) {
    for (std::uint32_t i = 0; lamps.enableApplied && i < qzio::kButtonCount; ++i) {
        const bool held = input.GetProcessedHistory().held[i].IsHeld();
        if (lamps.modes[i] != LampMode::Keep)
            input.SetButtonLamp(i, IsLit(Button{i}, lamps.modes[i], held, lamps.frame));
    }
    // Copied after the loop, so a request acts from the next frame on. The frame count runs on
    // even while sending is disabled.
    lamps.enableApplied = lamps.enableRequested;
    ++lamps.frame;
}

}  // namespace IOUtility
