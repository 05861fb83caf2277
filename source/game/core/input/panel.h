#pragma once

#include <cstdint>
#include <functional>

#include "qzio/records.h"

namespace qzio::api {
class QuillmarrowInput;
struct SampleHistory;
}  // namespace qzio::api

namespace Game {

/// The cabinet's buttons and knobs, debounced and calibrated, as of this frame.
const qzio::api::SampleHistory& GetPanelHistory();

/// Where a reader of the control panel looks each frame.
using PanelSource = std::function<const qzio::api::SampleHistory&()>;

/// For how many frames a button has been held. The presses that the aging mode makes up do not count.
std::uint32_t GetButtonHoldCount(const qzio::api::SampleHistory& panel, qzio::Button button);

/// How far knob 0 or 1 has moved in this frame before calibration, modulo a turn. Throws for any other index.
std::uint16_t GetRawKnobDelta(const qzio::api::QuillmarrowInput& input, std::uint32_t knobIndex);

}  // namespace Game
