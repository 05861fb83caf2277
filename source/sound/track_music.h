#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "sound/ctrl_sound.h"
#include "sound/wave/wave_buffer.h"

// The track being played lies in the music bank as a stack of equally long layers: the music itself, and versions
// of it with the chart's effects rendered in. All run in step, so an effect costs no more than a change of volume.

namespace CtrlSdNameSpace2::CtrlSound {

/// Renders the layers, the plain music first. `companion` is null when the track has no "_fx" file.
using LayerRenderer = std::function<std::vector<QZSoundLib2017::WavePtr>(const QZSoundLib2017::WavePtr& music,
                                                                         const QZSoundLib2017::WavePtr& companion)>;

/// Loads a track and puts its layers into the music bank. For the job that loads a track, too.
bool LoadEffectedMusic(std::string_view path, const LayerRenderer& render);

/// Exchanges the layers while they play: each new one goes on where, and as loud as, the old one was.
bool ReplaceMusicWaves(std::span<const QZSoundLib2017::WavePtr> waves);

/// What a position of the music filter, 0 (flat) to 127, stands for.
struct BgmFilterSetting {
    float center;     ///< Hz.
    float bandwidth;  ///< Semitones.
    float gain;       ///< dB.
    float level;      ///< Of the track, which is turned down to make room for the peak.
};

BgmFilterSetting GetBgmFilterSetting(float value);

/// Sweeps a resonant peak over all filtered voices. Only the music bank's level follows.
bool SetBgmFilter(int bank, float value);

}  // namespace CtrlSdNameSpace2::CtrlSound
