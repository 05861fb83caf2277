#pragma once

// Where the cabinet settings and the devices meet.
namespace IOUtility {

/// Lets the settings reach the hub's camera, printer and knobs. Call it before the settings are loaded.
void ConnectSettingsToDevices();

/// Adds this frame's presses of the seven buttons to the operator's counters, once the settings exist.
void CountSwitchPresses();

/// Whether the configuration and the operator both allow printing.
bool IsPrintingAllowed();

}  // namespace IOUtility
