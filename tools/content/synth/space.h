#pragma once

#include <span>

#include "tools/content/synth/audio.h"

/// The room around the instruments. Each `send` is as long as the mix that it is added to.
namespace content {

/// Repeats that bounce from left to right. They also feed the reverb.
void AddEcho(Audio& mix, std::span<const float> send, std::span<float> reverbSend, double seconds);

/// `seconds` is the time in which the reverberation falls by 60 dB.
void AddReverb(Audio& mix, std::span<const float> send, double seconds);

}  // namespace content
