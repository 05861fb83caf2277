#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/content/frame/xml.h"

namespace content {

inline constexpr int kOctave = 12;
inline constexpr int kDegrees = 7;

/// A note of a line, as written. Its times count bars.
struct Sign {
    double at = 0;
    double length = 0;
    bool isHit = false;  ///< An "x" or "o": a drum's stroke, or the whole chord.
    int degree = 0;      ///< Steps of the scale from the first, which is 0.
    int accidental = 0;
    float velocity = 1;
};

struct Line {
    int bars = 0;
    std::vector<Sign> signs;
};

/// Reads an element's text: bars between "|", each divided evenly among its steps (docs/music.md).
Line ReadLine(const Element& element);

struct Key {
    int tonic = 0;  ///< Semitones above C.
    std::array<int, kDegrees> scale{};

    /// Semitones from the tonic to a degree, which may lie in any octave.
    int Interval(int degree) const;
};

/// From a text such as "F# minor".
Key ParseKey(const std::string& text, const Location& where);

/// The octave of a pitch that lies nearest to `centre`.
int NearestOctave(int pitch, int centre);

}  // namespace content
