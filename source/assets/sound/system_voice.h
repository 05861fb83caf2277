#pragma once

namespace CtrlSdNameSpace2::CtrlSound {

// The banks of the navigators' system voices, which the player's system-voice option silences.
void MuteSystemVoiceBanks();
void UnmuteSystemVoiceBanks();

}  // namespace CtrlSdNameSpace2::CtrlSound
