#pragma once

#include "tools/content/synth/audio.h"

namespace content {

/// No sample is left above this, so that a lossy encoder has room to overshoot.
inline constexpr float kCeiling = 0.79f;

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
