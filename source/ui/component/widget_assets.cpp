#include "ui/component/widget_assets.h"

#include "assets/sound/sound_control.h"

void SoundCue::Play() const {
    CtrlSound::Play(bank, index);
}
