/*
 * Plays a cue by passing its bank and index to CtrlSound.
 */
#include "ui/component/widget_assets.h"

#include "assets/sound/sound_control.h"

namespace ui {

void SoundCue::Play() const {
    CtrlSound::Play(bank, index);
}

}  // namespace ui
