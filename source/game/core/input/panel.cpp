/*
 * Fetches the device hub's processed panel history, and reads hold counts and raw knob movement
 * from the histories it is given.
 */
#include "game/core/input/panel.h"

#include <cstddef>

#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"

namespace Game {

const qzio::api::SampleHistory& GetPanelHistory() {
    return IO::GetDeviceHub().GetGameInput().GetProcessedHistory();
}

std::uint32_t GetButtonHoldCount(const qzio::api::SampleHistory& panel, qzio::Button button) {
    return panel.held.at(static_cast<std::size_t>(button)).Frames();
}

std::uint16_t GetRawKnobDelta(const qzio::api::QuillmarrowInput& input, std::uint32_t knobIndex) {
    // The cast wraps a leftward movement, so -1 comes out as 65535.
    return static_cast<std::uint16_t>(input.GetRawHistory().knob.at(knobIndex).Delta());
}

}  // namespace Game
