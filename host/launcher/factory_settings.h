#pragma once

namespace launcher {

/// Calibrates the knobs and sets the clock, as the installer of a cabinet would, wherever that is not done yet.
/// The game waits for an operator without them. False when a block could not be saved.
bool SupplyFactorySettings();

}  // namespace launcher
