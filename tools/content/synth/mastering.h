#pragma once

#include "tools/content/synth/audio.h"

namespace content {

/// No sample of music is left above this (-8 dB), nor of a sound above the second (-11 dB). The cabinet's outputs clip
/// 3 dB below full scale, and in play all of these sound together: the track's effect versions, made from the music
/// raised by a fifth (1.6 dB) and at times ringing on a resonance, the knob's filter, and the key sounds on the beat.
/// A lossy encoder overshoots by up to 0.3 dB.
inline constexpr float kMusicCeiling = 0.40f;
inline constexpr float kSoundCeiling = 0.28f;

/// The root mean square of the loudest stretch of that length.
float Loudness(const Audio& audio, double seconds);

/// Brings the loudest stretch of that length to a level in decibels, and limits the peaks to the ceiling.
void Master(Audio& audio, double level, double seconds, float ceiling);

/// Cuts the audio to a length and adds what rang on after it to the start, so that it loops without a seam.
void FoldIntoLoop(Audio& audio, std::size_t frames);

void Fade(Audio& audio, double inSeconds, double outSeconds);

/// Drops the inaudible end of mastered audio.
void TrimSilence(Audio& audio);

}  // namespace content
