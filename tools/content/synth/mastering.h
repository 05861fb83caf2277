#pragma once

#include "tools/content/synth/audio.h"

namespace content {

/// No sample of a track is left above the first (-15.4 dB), of other music above the second (-8 dB), of a bank's loop
/// above the third (-10 dB), nor of a bank's sound above the fourth (-14 dB). The cabinet's outputs clip 3 dB below
/// full scale, and in play all of these sound together: the track's effect versions, made from the music raised by a
/// fifth (1.6 dB); the knob's filter, which raises a band of the track by up to 15 dB while it turns the whole down by
/// 2 to 5 dB, so that a loud passage held under it reaches 4 times the track's peak; and the key sounds on the beat. A
/// lossy encoder overshoots by up to 0.3 dB.
inline constexpr float kTrackCeiling = 0.17f;
inline constexpr float kMusicCeiling = 0.40f;
inline constexpr float kLoopCeiling = 0.32f;
inline constexpr float kSoundCeiling = 0.20f;
/// The banks' loops and sounds sit this far in decibels under the levels that their recipes give: as a play begins,
/// the menu music fades under five or six of them at once, two of them held at the sounds' ceiling.
inline constexpr double kBankTrim = -2.5;
/// Of a track's loudest 3 s, in decibels: as far under other music as its ceiling, for the knob's filter.
inline constexpr double kTrackLevel = -22.5;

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
