#pragma once

#include <vector>

#include "tools/content/score/notation.h"

namespace content {

/// The key and the chords of a section, which turn the signs of its lines into pitches.
class Harmony {
public:
    /// Reads `key`, `chords` and `voicing`.
    explicit Harmony(const Element& section);

    /// The MIDI notes of a sign whose time counts from the start of the section. With `followsChord`
    /// its degree counts from the root of the chord, and otherwise from the tonic.
    std::vector<int> Pitches(const Sign& sign, int centre, bool followsChord) const;

    /// A chord as it sounds: its root in semitones above C, and whether its third is minor.
    struct Sounding {
        int root = 0;
        bool isMinor = false;
    };
    Sounding GetChordAt(double bars) const;
    /// In a bar counted from the start of the section; the chords repeat over its bars.
    int CountChordsInBar(int bar) const;
    int GetTonic() const { return m_key.tonic; }

private:
    struct Chord {
        int root = 0;
        bool isMadeMajor = false;
    };

    const Chord& ChordAt(double bars) const;
    /// Semitones above the chord's root.
    int Interval(const Chord& chord, int degree) const;

    Key m_key;
    std::vector<std::vector<Chord>> m_bars;
    std::vector<int> m_voicing;
};

}  // namespace content
