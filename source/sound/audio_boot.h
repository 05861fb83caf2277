#pragma once

/// Routes the sound library's log into the platform's, and opens the sound device on the best set-up that the
/// cabinet offers. 0 on success, -1 when there is none; the game then runs without sound.
int BootAudio();

namespace sound {

/// Closes the device, empties the banks and ends every thread of the sound library. It also happens by itself when
/// the process ends. No sound may be loading any more.
void ShutdownAudio();

}  // namespace sound

/// The master volume of the default output in whole percent; 0 when it cannot be read.
int GetSystemOutputVolumePercent();
