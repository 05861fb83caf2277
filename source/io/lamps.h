#pragma once

#include <array>
#include <cstdint>

#include "qzio/records.h"

namespace qzio::api {
class QuillmarrowInput;
}

namespace IOUtility {

using qzio::Button;

enum class LampMode : std::uint32_t {
    Off = 0,
    /// On while the button is held, otherwise off and on for 60 frames each.
    Blink = 1,
    WhileHeld = 2,
    On = 3,
    /// A light that runs to and fro across the panel.
    Sweep = 4,
    /// Nothing is sent.
    Keep = 0xFFFFFFFF,
};

/// The lamps in the seven buttons. Scenes set the modes; the frame's end sends them.
struct ButtonLamps {
    /// A change takes effect one frame later.
    bool enableRequested = true;
    bool enableApplied = true;
    std::uint32_t frame = 0;
    std::array<LampMode, qzio::kButtonCount> modes{};

    LampMode& operator[](Button button) { return modes[static_cast<std::size_t>(button)]; }
    void SetAll(LampMode mode) { modes.fill(mode); }
};

ButtonLamps& GetButtonLamps();
/// Turns all seven off.
void ClearButtonLamps();

void UpdateButtonLamps(ButtonLamps& lamps, qzio::api::QuillmarrowInput& input);

}  // namespace IOUtility
