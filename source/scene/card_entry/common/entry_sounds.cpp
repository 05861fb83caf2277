/*
 * Plays the card-entry voices and the waiting loop through the shared sound control. The loop runs
 * until it is stopped by the same bank and number it was started with.
 */
#include "scene/card_entry/common/entry_sounds.h"

#include "assets/sound/sound_control.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kWaitingLoop = 97;

}  // namespace

void scene::EntrySound::StartWaitingLoop() {
    CtrlSound::Play(Sound::Bank::System, kWaitingLoop, true);
}

void scene::EntrySound::StopWaitingLoop() {
    CtrlSound::Stop(Sound::Bank::System, kWaitingLoop);
}

namespace scene {

void PlayEntryVoice(EntryVoice voice) {
    // The enum's value is the voice's number within the category.
    CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_02_entry, static_cast<int>(voice));
}

void QueueEntryVoice(EntryVoice voice) {
    CtrlSound::GetInstance().GetVoicePlayer().Play(assets::VoiceCategory::vo001_02_entry, static_cast<int>(voice));
}

}  // namespace scene
