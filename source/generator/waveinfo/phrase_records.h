#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A source song cut into phrases, as the wave-info data base describes it. Positions inside a source are beats from
// its first tempo record, one beat being one note of the time signature's denominator.

namespace AutoDj {

/// One tempo section of a source, from the measure (counted from 1, fractions allowed) at which it begins.
struct TempoRecord {
    float measure = 0.0f;
    float bpm = 0.0f;  ///< Quarter notes per minute.
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;

    bool operator==(const TempoRecord&) const = default;
};

/// A base tempo and the sections in file order.
struct TempoList {
    float bpm = 0.0f;
    std::vector<TempoRecord> records;
};

/// A chord as written. The sets hold pitch classes as bits (bit p is p semitones above the scale's tonic).
struct ChordRecord {
    std::uint32_t bassNote = 0;
    std::uint32_t tones = 0;
    std::int32_t degree = 0;  ///< 1 to 9; 0 for a rest.

    bool operator==(const ChordRecord&) const = default;
};

/// The harmony of one beat: the chord of the bass progression and that of the overlay.
struct BeatChord {
    std::int32_t bassDegree = 0;
    std::int32_t overlayDegree = 0;
    std::uint32_t bassNote = 0;
    std::uint32_t bassTones = 0;
    std::uint32_t overlayTones = 0;

    bool operator==(const BeatChord&) const = default;
};

/// The bits of a phrase's `attributes`, which tell the route search how it may be used.
enum class PhraseAttribute : std::uint16_t {
    Main = 0x0001,
    LeavesCard = 0x0002,    ///< In a battle, a bridge that may follow a player's card.
    LeadFill = 0x0004,      ///< As the lead-in of a landing, also its fill.
    NoTransition = 0x0008,  ///< No transition may leave or reach it.
    Fill = 0x0020,
    SectionStart = 0x0080,
    BranchPoint = 0x0100,  ///< After it the route may leave the song.
    Break = 0x0200,        ///< The song's own continuation may not follow it.
    Start = 0x0400,
    End = 0x0800,
    OpenLanding = 0x2000,  ///< Any transition reaches it cheaply, whatever the chords.
    Optional = 0x4000,
};

/// The bits of a phrase's `attributes2`, which the track assembly reads.
enum class PhraseAttribute2 : std::uint8_t {
    TempoRamp = 0x1,  ///< Ramps the track's tempo towards the next phrase's.
    KeepTempo = 0x2,  ///< Plays at the track's tempo, folded into its own band.
    PickupFadeIn = 0x4,
    TailFadeOut = 0x8,
};

/// One phrase of a source.
struct PhraseRecord {
    std::string name;
    std::int32_t wave = 0;  ///< The numbered sound part that holds it.
    float start = 0.0f;     ///< Source beats.
    float length = 0.0f;    ///< Beats.
    float preMargin = 0.0f;
    float postMargin = 0.0f;
    std::string linkPrevious;  ///< Empty for none.
    std::string linkNext;
    std::uint16_t attributes = 0;
    std::uint8_t attributes2 = 0;
    std::vector<BeatChord> beatChords;  ///< One per whole beat.
    std::int32_t transpose = 0;
    std::string partType;
    std::int32_t partIndex = 0;  ///< Orders a battle's bridges.

    bool Has(PhraseAttribute bit) const { return (attributes & static_cast<std::uint16_t>(bit)) != 0; }
    bool Has(PhraseAttribute2 bit) const { return (attributes2 & static_cast<std::uint8_t>(bit)) != 0; }
};

/// The chord notation of the file: "1 5/7 6m 4#s -", degrees of the major scale with accidentals, qualities, slash
/// basses and rests. Parsing ends at the first character it cannot read and keeps what it read before.
std::vector<ChordRecord> ParseChordString(std::string_view text);
ChordRecord MakeChordRecord(std::int32_t degree, std::int32_t accidental, char quality, std::int32_t bassDegree,
                            std::int32_t bassAccidental);
/// Spreads both progressions evenly over the beats. An empty progression is a rest; one with more chords than
/// beats takes one chord a beat; the last chord holds over beats that do not divide evenly.
std::vector<BeatChord> BuildBeatChords(std::string_view bass, std::string_view overlay, std::int32_t beats);

/// Beats from a source's start at a measure (counted from 1). Before the first record the value is negative; past
/// the last the last signature goes on.
float MeasureToBeats(const std::vector<TempoRecord>& records, float measure);

/// The phrase's `wave` text: an optional "-" and leading digits; 0 when there are none or they overflow.
std::int32_t ParseWaveNumber(std::string_view text);

}  // namespace AutoDj
