#pragma once

/// The game's facade over the cabinet: input.h, card.h, coins.h, lamps.h, volumes.h and led/. Main thread only.
namespace IOUtility {

/// The main loop's "I/O" section, after the device hub's own update.
void Update();

/// The main loop's "Led" section: sends the lamps and LEDs as the scenes have left them.
void FlushLights();

/// Back to the state at the start of the process.
void Reset();

}  // namespace IOUtility
