/*
 * Sets one volume on every bank from VoiceTitle to VoiceArena, both included, by stepping through
 * the ids between them.
 */
#include "assets/sound/system_voice.h"

#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace CtrlSdNameSpace2::CtrlSound {
namespace {

void SetSystemVoiceVolume(int volume) {
    for (int bank = Sound::Bank::VoiceTitle; bank <= Sound::Bank::VoiceArena; ++bank)
        SetBankVolume(bank, volume);
}

}  // namespace

void MuteSystemVoiceBanks() {
    SetSystemVoiceVolume(0);
}

// Restores full volume, not a level remembered from before the mute.
void UnmuteSystemVoiceBanks() {
    SetSystemVoiceVolume(kFullVolume);
}

}  // namespace CtrlSdNameSpace2::CtrlSound
