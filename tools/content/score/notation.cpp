/*
 * Turns the text of a music line into timed signs, and the name of a key into a scale. ReadLine
 * splits the text into bars and hands ReadBar one running state, so a note can be held over a bar
 * line. Octave marks move a degree by seven steps, and Key::Interval later turns degrees into
 * semitones. FloorDivide lets that conversion and NearestOctave work below zero.
 */
#include "tools/content/score/notation.h"

#include <algorithm>
#include <map>

#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr float kSoftVelocity = 0.5f;

const std::map<std::string, std::array<int, kDegrees>> kModes = {
    {"major", {0, 2, 4, 5, 7, 9, 11}},      {"minor", {0, 2, 3, 5, 7, 8, 10}},  {"dorian", {0, 2, 3, 5, 7, 9, 10}},
    {"mixolydian", {0, 2, 4, 5, 7, 9, 10}}, {"lydian", {0, 2, 4, 6, 7, 9, 11}}, {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
};

// Rounds down where plain division rounds towards zero, given a positive divisor: -1 over 7 gives
// -1, not 0.
int FloorDivide(int value, int divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

bool IsDegree(char c) {
    return c >= '1' && c <= '7';
}

bool IsStep(char c) {
    return IsDegree(c) || c == 'x' || c == 'o' || c == '-' || c == '.';
}

void ReadBar(const std::string& bar, const Element& element, Line& line, bool& isSounding) {
    const auto steps = std::ranges::count_if(bar, IsStep);
    if (steps == 0)
        element.Fail("bar " + std::to_string(line.bars + 1) + " is empty");
    const double stepLength = 1.0 / static_cast<double>(steps);
    int step = 0, accidental = 0;
    for (const char c : bar) {
        if (IsDegree(c) || c == 'x' || c == 'o') {
            line.signs.push_back({line.bars + step * stepLength, stepLength, !IsDegree(c), IsDegree(c) ? c - '1' : 0,
                                  std::exchange(accidental, 0), c == 'o' ? kSoftVelocity : 1});
            isSounding = true;
        } else if (c == '#' || c == 'b') {
            accidental = c == '#' ? 1 : -1;
        } else if (c == '.') {
            isSounding = false;
        } else if (c == '-' && isSounding) {
            // A hold that opens a bar lengthens the last sign of an earlier one, since isSounding
            // outlives the bar. After a rest there is nothing to hold, and the text is refused
            // below.
            line.signs.back().length += stepLength;
        } else if ((c == '\'' || c == ',') && isSounding) {
            line.signs.back().degree += c == '\'' ? kDegrees : -kDegrees;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            element.Fail(std::string("\"") + c + "\" makes no sense in bar " + std::to_string(line.bars + 1));
        }
        step += IsStep(c) ? 1 : 0;
    }
    ++line.bars;
}

}  // namespace

Line ReadLine(const Element& element) {
    Line line;
    bool isSounding = false;
    for (const std::string& bar : Split(element.text, '|'))
        ReadBar(bar, element, line, isSounding);
    return line;
}

// Degree -1 in major falls in octave -1 at scale[6], so it gives -12 + 11 = -1, the semitone under
// the tonic.
int Key::Interval(int degree) const {
    const int octaves = FloorDivide(degree, kDegrees);
    return octaves * kOctave + scale[degree - octaves * kDegrees];
}

Key ParseKey(const std::string& text, const Location& where) {
    static const std::vector<std::string> kTonics = Words("C C# D Eb E F F# G Ab A Bb B");
    const std::vector<std::string> words = Words(text);
    const auto tonic = words.size() == 2 ? std::ranges::find(kTonics, words[0]) : kTonics.end();
    if (tonic == kTonics.end() || !kModes.contains(words[1]))
        throw SourceError(where, "\"" + text + "\" is no key, as \"F# minor\" and \"Bb dorian\" are");
    return {static_cast<int>(tonic - kTonics.begin()), kModes.at(words[1])};
}

// The result lies from centre - 6 to centre + 5, so a tie goes down: 66 around 60 becomes 54.
int NearestOctave(int pitch, int centre) {
    return pitch - kOctave * FloorDivide(pitch - centre + kOctave / 2, kOctave);
}

}  // namespace content
