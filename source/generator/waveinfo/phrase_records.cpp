/*
 * Turns chord strings into one chord pair per beat, and converts measures to beats and text to
 * wave numbers. A chord string loses its spaces, is read left to right by a cursor, and each chord
 * becomes a set of pitch bits relative to the key. BuildBeatChords then spreads the bass and
 * overlay lists separately over the same number of beats. Malformed text raises no error: reading
 * stops or a neutral value comes back.
 */
#include "generator/waveinfo/phrase_records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

namespace AutoDj {
namespace {

constexpr std::int32_t kSemitones = 12;
/// Semitones of the degrees 1 to 7 of the major scale.
constexpr std::array<std::int32_t, 8> kScaleSteps = {0, 0, 2, 4, 5, 7, 9, 11};
constexpr std::int32_t kLastScaleDegree = 7;

// Bit n stands for the tone n semitones above the root; MakeChordRecord rotates the set to the
// chord's degree.
constexpr std::uint32_t kMajorTones = (1u << 0) | (1u << 4) | (1u << 7);
constexpr std::uint32_t kMinorTones = (1u << 0) | (1u << 3) | (1u << 7);
constexpr std::uint32_t kSuspendedTones = (1u << 0) | (1u << 5) | (1u << 7);

// Shared by written rests and by empty chord lists. ChordOfBeat returns it by reference, so it has
// to outlive the call.
constexpr ChordRecord kRest{};

bool IsScaleDegree(std::int32_t degree) {
    return degree >= 1 && degree <= kLastScaleDegree;
}

// The remainder of a negative number is negative in C++, so 12 is added before the second one: -1
// becomes 11.
std::int32_t PitchClass(std::int32_t semitones) {
    return ((semitones % kSemitones) + kSemitones) % kSemitones;
}

// The 0 for an unknown letter also tells ReadChord that the character is no quality mark.
std::uint32_t TonesOf(char quality) {
    switch (quality) {
        case 'M': return kMajorTones;
        case 'm': return kMinorTones;
        case 's': return kSuspendedTones;
        default: return 0;
    }
}

char DefaultQuality(std::int32_t degree) {
    return degree == 2 || degree == 3 || degree == 6 || degree == 7 ? 'm' : 'M';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Reads the text in place of a cursor.
class ChordReader {
public:
    explicit ChordReader(std::string_view text) : m_text(text) {}

    // Reading ends at the first character that can start neither a rest nor a chord, and what came
    // before it is kept: "1-x4" gives a chord and a rest.
    std::vector<ChordRecord> ReadAll() {
        std::vector<ChordRecord> chords;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '-') {
                ++m_at;
                chords.push_back(kRest);
                continue;
            }
            if (!IsDigit(c))
                break;
            bool ended = false;
            const std::optional<ChordRecord> chord = ReadChord(ended);
            if (chord)
                chords.push_back(*chord);
            if (ended)
                break;
        }
        return chords;
    }

private:
    bool Next(char c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    /// At a digit. `ended` tells that the text cannot be read past the chord.
    std::optional<ChordRecord> ReadChord(bool& ended) {
        // The parts are taken in a fixed order: degree, accidental, quality, slash and bass.
        // "2#m/4" reads as degree 2 raised, minor, over bass 4.
        const std::int32_t degree = m_text[m_at++] - '0';
        std::int32_t accidental = 0;
        if (Next('#'))
            accidental = 1;
        else if (Next('b'))
            accidental = -1;
        char quality = DefaultQuality(degree);
        if (m_at < m_text.size() && TonesOf(m_text[m_at]) != 0)
            quality = m_text[m_at++];
        // Bass 0 means that none was written, and MakeChordRecord then uses the chord's root.
        std::int32_t bass = 0;
        std::int32_t bassAccidental = 0;
        if (Next('/')) {
            if (m_at < m_text.size() && IsDigit(m_text[m_at])) {
                bass = m_text[m_at++] - '0';
                // Plus and minus count as accidentals only after a bass digit, so the minus in
                // "1/5-" lowers the bass and is not a rest.
                if (Next('#') || Next('+'))
                    bassAccidental = 1;
                else if (Next('b') || Next('-'))
                    bassAccidental = -1;
            } else {
                ended = true;
            }
        }
        // Degree 0 is dropped only after its marks have been consumed. "0m4" therefore still
        // yields the 4, where an earlier return would leave the reader stuck at the "m".
        if (degree == 0)
            return std::nullopt;
        return MakeChordRecord(degree, accidental, quality, bass, bassAccidental);
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

const ChordRecord& ChordOfBeat(const std::vector<ChordRecord>& chords, std::int32_t beat, std::int32_t beats) {
    if (chords.empty())
        return kRest;
    const auto count = static_cast<std::int32_t>(chords.size());
    const std::int32_t beatsPerChord = beats / count;
    // Each chord gets an equal whole number of beats and the last takes the remainder: 3 chords
    // over 8 beats cover 0-1, 2-3 and 4-7. With more chords than beats the share is 0, so each
    // beat takes the chord of its own number and the surplus goes unused.
    const std::int32_t index = beatsPerChord == 0 ? beat : beat / beatsPerChord;
    return chords[static_cast<std::size_t>(std::min(index, count - 1))];
}

}  // namespace

std::vector<ChordRecord> ParseChordString(std::string_view text) {
    std::string packed;
    // The reader only views this string, so it must live until ReadAll returns.
    packed.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(packed), [](char c) { return c != ' '; });
    return ChordReader(packed).ReadAll();
}

ChordRecord MakeChordRecord(std::int32_t degree, std::int32_t accidental, char quality, std::int32_t bassDegree,
                            std::int32_t bassAccidental) {
    ChordRecord chord;
    chord.degree = degree;
    const std::uint32_t tones = TonesOf(quality);
    if (IsScaleDegree(degree)) {
        // Degree 4 has root 5, so the major offsets 0, 4 and 7 become 5, 9 and, wrapped, 0.
        const std::int32_t root = kScaleSteps[static_cast<std::size_t>(degree)] + accidental;
        for (std::int32_t p = 0; p < kSemitones; ++p)
            if (tones & (1u << p))
                chord.tones |= 1u << PitchClass(p + root);
    } else {
        // A degree outside 1 to 7 has no root to shift by, so the tones stay as they are.
        chord.tones = tones;
    }
    // A written bass wins, and without one the chord's root is the bass. A bass digit of 8 or 9
    // sets no note.
    if (IsScaleDegree(bassDegree))
        chord.bassNote = 1u << PitchClass(kScaleSteps[static_cast<std::size_t>(bassDegree)] + bassAccidental);
    else if (bassDegree == 0 && IsScaleDegree(degree))
        chord.bassNote = 1u << PitchClass(kScaleSteps[static_cast<std::size_t>(degree)] + accidental);
    return chord;
}

std::vector<BeatChord> BuildBeatChords(std::string_view bass, std::string_view overlay, std::int32_t beats) {
    std::vector<BeatChord> result;
    if (beats <= 0)
        return result;
    const std::vector<ChordRecord> bassChords = ParseChordString(bass);
    const std::vector<ChordRecord> overlayChords = ParseChordString(overlay);
    result.reserve(static_cast<std::size_t>(beats));
    for (std::int32_t beat = 0; beat < beats; ++beat) {
        const ChordRecord& b = ChordOfBeat(bassChords, beat, beats);
        const ChordRecord& o = ChordOfBeat(overlayChords, beat, beats);
        result.push_back({b.degree, o.degree, b.bassNote, b.tones, o.tones});
    }
    return result;
}

// Adds up whole stretches between records, then the part after the last one reached. With 4 beats
// a measure from 0 and 3 from measure 4, measure 6 gives 4 * 4 + 2 * 3 = 22. Records must ascend
// by measure; an empty list gives 0.
float MeasureToBeats(const std::vector<TempoRecord>& records, float measure) {
    float sum = 0.0f;
    const TempoRecord* current = nullptr;
    for (const TempoRecord& record : records) {
        if (current) {
            sum += (std::min(record.measure, measure) - current->measure) * static_cast<float>(current->numerator);
            if (measure <= record.measure)
                return sum;
        }
        current = &record;
    }
    if (current)
        sum += (measure - current->measure) * static_cast<float>(current->numerator);
    return sum;
}

std::int32_t ParseWaveNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // The digit test is needed because from_chars accepts a minus of its own, which would let
    // "--5" through.
    if (digits.empty() || !IsDigit(digits.front()))
        return 0;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The limit applies before the sign, so -2147483648 also gives 0. Text after the digits is
    // ignored: "12a" gives 12.
    if (error != std::errc() || value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace AutoDj
