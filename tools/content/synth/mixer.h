#pragma once

#include <span>

#include "tools/content/synth/audio.h"
#include "tools/content/synth/instrument.h"

namespace content {

/// A note for the mixer. Times are in seconds.
struct Stroke {
    const Instrument* instrument = nullptr;
    int pitch = 0;
    double start = 0;
    double length = 0;
    float velocity = 1;
};

struct Room {
    double reverbSeconds = 0;
    double echoSeconds = 0;
};

/// Plays the strokes into `seconds` of audio, which is yet to be mastered.
Audio Mix(std::span<const Stroke> strokes, const Room& room, double seconds);

}  // namespace content
