#pragma once

#include "tools/content/synth/audio.h"

namespace content {

/// No sample is left above this (-5.2 dB): the cabinet's outputs clip 3 dB below full scale, the track's effect
/// versions are made from the music raised by a fifth (1.6 dB), and a lossy encoder overshoots by up to 0.3 dB.
inline constexpr float kCeiling = 0.55f;

/// The root mean square of the loudest stretch of that length.
float Loudness(const Audio& audio, double seconds);

/// Brings the loudest stretch of that length to a level in decibels, and limits the peaks to kCeiling.
void Master(Audio& audio, double level, double seconds);

/// Cuts the audio to a length and adds what rang on after it to the start, so that it loops without a seam.
void FoldIntoLoop(Audio& audio, std::size_t frames);

void Fade(Audio& audio, double inSeconds, double outSeconds);

/// Drops the inaudible end of mastered audio.
void TrimSilence(Audio& audio);

}  // namespace content
