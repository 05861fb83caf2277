/*
 * Reads a key, a chord progression and a voicing from an element, and turns signs into pitches
 * that fit them. The progression repeats without end: ChordAt finds the chord at a position
 * counted in bars, and the other methods build on it or on the same wrapping. Degrees are counted
 * from 0 inside, though written from 1.
 */
#include "tools/content/score/harmony.h"

#include <cmath>

#include "tools/content/frame/text.h"

namespace content {
namespace {

// In steps of the scale above the root, whereas the next constant is in semitones.
constexpr int kThird = 2;
constexpr int kMajorThird = 4;
/// Tunes lie mostly above their tonic, so it is placed this far below an instrument's centre.
constexpr int kTonicBelowCentre = 5;

int ParseDegree(char c, const Element& element) {
    if (c < '1' || c > '9')
        element.Fail(std::string("\"") + c + "\" is no degree of the scale");
    return c - '1';
}

}  // namespace

Harmony::Harmony(const Element& section) : m_key(ParseKey(section.Get("key"), section.where)) {
    for (const std::string& bar : Words(section.Get("chords", "1"))) {
        m_bars.emplace_back();
        for (const std::string& chord : Split(bar, '/')) {
            // Checked before chord[0] is read, so an empty piece, as in "4/", is caught here. "1
            // 4/5M" makes two bars, the second split evenly between two chords.
            if (chord.size() != (chord.ends_with('M') ? 2 : 1))
                section.Fail("\"" + bar + "\" is no chord, as 4, 5M and 4/5 are");
            m_bars.back().push_back({ParseDegree(chord[0], section), chord.ends_with('M')});
        }
    }
    for (const char degree : section.Get("voicing", "135"))
        m_voicing.push_back(ParseDegree(degree, section));
    // ChordAt takes a remainder by the number of bars, which must not be 0.
    if (m_bars.empty() || m_voicing.empty())
        section.Fail("chords and voicing cannot be empty");
}

const Harmony::Chord& Harmony::ChordAt(double bars) const {
    constexpr double kRounding = 1e-6;
    double bar = 0;
    // The rounding lifts a position such as 1.9999999 into bar 2, where it belongs. Positions must
    // not be negative. With four bars, 5.5 falls in bar 1, and of two chords there it picks the
    // second.
    const double within = std::modf(bars + kRounding, &bar);
    const std::vector<Chord>& chords = m_bars[static_cast<size_t>(bar) % m_bars.size()];
    return chords[static_cast<size_t>(within * static_cast<double>(chords.size()))];
}

Harmony::Sounding Harmony::GetChordAt(double bars) const {
    const Chord& chord = ChordAt(bars);
    return {.root = (m_key.tonic + m_key.Interval(chord.root)) % kOctave,
            .isMinor = Interval(chord, kThird) != kMajorThird};
}

int Harmony::CountChordsInBar(int bar) const {
    return static_cast<int>(m_bars[static_cast<size_t>(bar) % m_bars.size()].size());
}

// A chord made major has its third replaced in every octave; its other tones stay in the key.
int Harmony::Interval(const Chord& chord, int degree) const {
    if (chord.isMadeMajor && (degree - kThird) % kDegrees == 0)
        return (degree - kThird) / kDegrees * kOctave + kMajorThird;
    return m_key.Interval(chord.root + degree) - m_key.Interval(chord.root);
}

std::vector<int> Harmony::Pitches(const Sign& sign, int centre, bool followsChord) const {
    const Chord& chord = ChordAt(sign.at);
    const int root = m_key.tonic + m_key.Interval(chord.root);
    if (sign.isHit) {
        // Keeping every tone near the centre leads each voice to its nearest neighbour in the next chord.
        std::vector<int> pitches;
        for (const int degree : m_voicing)
            pitches.push_back(NearestOctave(root + Interval(chord, degree), centre));
        return pitches;
    }
    if (followsChord)
        return {NearestOctave(root, centre) + Interval(chord, sign.degree) + sign.accidental};
    return {NearestOctave(m_key.tonic, centre - kTonicBelowCentre) + m_key.Interval(sign.degree) + sign.accidental};
}

}  // namespace content
