#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/frame/job.h"
#include "tools/content/score/score.h"

// A source of the track generator as the wave-info data base describes it: a song cut into phrases at its
// sections, with the chords and tempo rows of its score.
namespace content {

/// The flags of a phrase, as the route search reads them.
enum PhraseFlag : std::uint32_t {
    kMainPhrase = 0x0001,
    kLeavesCard = 0x0002,  ///< A battle's bridge that may follow a player's card.
    kFillPhrase = 0x0020,
    kSectionStart = 0x0080,
    kBranchPoint = 0x0100,
    kStartPhrase = 0x0400,
    kEndPhrase = 0x0800,
};

struct WavePhrase {
    std::string name;
    int wave = 0;          ///< The numbered part that holds it.
    double start = 1;      ///< The measure it starts in, from 1.
    double length = 0;     ///< Measures.
    std::string previous;  ///< "-" for none.
    std::string next;
    std::string chords = "-";  ///< Degrees above the song's tonic, spread evenly over the phrase.
    int transpose = 0;         ///< Semitones from the song's key to the phrase's.
    std::string partType = "-";
    int order = 0;  ///< Where a battle's bridge stands among the others.
    std::uint32_t flags = 0;
};

struct WaveTempo {
    double measure = 1;
    double bpm = 120;
    int numerator = 4;
    int denominator = 4;
};

struct WaveSource {
    int musicId = 0;
    std::string name;  ///< Of its phrase set.
    std::string path;  ///< The stem of its files.
    double bpm = 120;
    std::string key;       ///< As the score names it, "D major".
    int difficulties = 0;  ///< Bit d for each chart difficulty it has.
    std::vector<WaveTempo> tempos;
    std::vector<WavePhrase> phrases;
};

/// Whole sections become main phrases, linked in order; the last bar of each 4/4 section of four bars or more is
/// also a fill. The first section starts the song and the last ends it; every other may be left after.
WaveSource CutIntoPhrases(const Score& score);

/// The text of a wave-info file.
std::string WriteWaveInfo(const std::vector<WaveSource>& sources);

/// A chart of chips on the beat over whole measures of 4/4 at one tempo, denser from grade to grade; the lanes
/// take turns from `firstLane` on.
std::string WriteBeatChart(double bpm, int measures, int grade, int firstLane);

}  // namespace content
