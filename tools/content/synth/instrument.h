#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/frame/job.h"

namespace content {

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise };
enum class FilterKind { None, Low, Band, High };

/// Something that starts `amount` away from its value and settles with the time constant `seconds`.
struct Transient {
    double amount = 0;
    double seconds = 1;
};

/// A sine wave's movement of something.
struct Oscillation {
    double hertz = 0;
    double depth = 0;
};

/// One layer of an instrument: a wave, through a filter, under an envelope. docs/music.md has the attributes.
struct Oscillator {
    Wave wave = Wave::Sine;
    double gain = 1;
    double delay = 0;

    double ratio = 1;
    std::optional<double> fixedHertz;
    int unison = 1;
    double detuneCents = 0;
    Transient bend;       ///< Semitones.
    double glide = 0;     ///< Semitones over the length of the note.
    Oscillation vibrato;  ///< Semitones.

    double modulatorRatio = 0;
    Transient modulation;  ///< Radians.
    double drive = 0;

    FilterKind filter = FilterKind::None;
    double cutoff = 0;
    double resonance = 0;
    Transient sweep;     ///< Octaves.
    double rise = 0;     ///< Octaves over the length of the note.
    Oscillation wobble;  ///< Octaves.

    double attack = 0;
    double decay = 0;
    double sustain = 0;
    std::optional<double> release;  ///< Without one the layer rings out, however short the note.
    bool swells = false;            ///< Grows over the length of the note.
};

struct Instrument {
    std::vector<Oscillator> oscillators;
    std::optional<int> centre;  ///< The MIDI note in the middle of its range; a drum has none.
    double level = 0;           ///< Decibels: the mixer brings a note's loudest moment to it.
    float pan = 0;
    float reverb = 0;
    float echo = 0;
    float duck = 0;  ///< How far it gives way to the instruments that pump.
    bool pumps = false;
};

/// Everything in content/sound/instruments.xml.
class Instruments {
public:
    explicit Instruments(Job& job);

    const Instrument& Get(const std::string& name, const Location& usedAt) const;

private:
    std::map<std::string, Instrument> m_instruments;
};

}  // namespace content
