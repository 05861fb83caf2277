#pragma once

#include <cstdint>

#include "qzio/api/held_count.h"

// Switches, knobs and keys as of this frame. Anything that does not exist is released and still.
namespace IO {

/// 12 to 15 are not connected.
enum class Switch : std::uint32_t {
    Test = 0,
    Service = 1,
    Coin = 2,
    Start = 3,
    BtA = 4,
    BtB = 5,
    BtC = 6,
    BtD = 7,
    FxL = 8,
    FxR = 9,
    Headphones = 10,
    /// The jack's second contact; it silences the headphone output.
    Recorder = 11,
    SecondCoin = 16,
};

/// Only the queries that say so take Both.
enum class Knob : std::uint32_t { Left = 0, Right = 1, Both = 3 };

/// The switch itself, without the aging mode's presses.
qzio::api::HeldCount GetSwitchState(Switch id);

/// True on the first frame of a press.
bool IsSwitchTriggered(Switch id);
/// For how many frames the switch has been held; never above 1 for Service and Start.
std::uint32_t GetSwitchCount(Switch id);
/// The movement in 1/256 of a turn. A jump of more than 16 counts as 0, and so does passing the knob's zero.
int GetKnobDelta(Knob knob);

/// The reader's pad, keys 0 to 11. It is dead while a card read is requested.
bool IsTenKeyTriggered(int key);
bool IsTenKeyHeld(int key);

/// Whether a card read is requested.
bool IsCardDetected();

}  // namespace IO
