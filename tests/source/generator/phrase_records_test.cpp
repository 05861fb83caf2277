/*
 * Tables of short inputs pin down how chord text, measures and wave numbers are read.
 * ParseChordString turns text into chord records, and BuildBeatChords lays a bass and an overlay
 * progression over a number of beats. Tones are compared as bit sets made by Set, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include "generator/waveinfo/phrase_records.h"

namespace AutoDj {
namespace {

// Bit p stands for pitch class p, in semitones above degree 1: Set({0, 4, 7}) is 1 + 16 + 128 =
// 145.
std::uint32_t Set(std::initializer_list<int> classes) {
    std::uint32_t set = 0;
    for (const int p : classes)
        set |= 1u << p;
    return set;
}

// Accidentals wrap round the octave: "7#" goes from 11 to 0, "1b" from 0 to 11. Degree 9 is kept
// as read, with the tones of degree 1 and no bass.
TEST(ChordNotation, GivesTheTonesAndBassOfEachChord) {
    const struct {
        const char* text;
        std::uint32_t tones;
        std::uint32_t bass;
        std::int32_t degree;
    } cases[] = {
        {"1", Set({0, 4, 7}), Set({0}), 1},
        {"2", Set({2, 5, 9}), Set({2}), 2},
        {"5/7", Set({7, 11, 2}), Set({11}), 5},
        {"4#s", Set({6, 11, 1}), Set({6}), 4},
        {"7#", Set({0, 3, 7}), Set({0}), 7},
        {"1b", Set({11, 3, 6}), Set({11}), 1},
        {"9", Set({0, 4, 7}), 0, 9},
        {"5/4-", Set({7, 11, 2}), Set({4}), 5},
    };
    for (const auto& c : cases) {
        const std::vector<ChordRecord> chords = ParseChordString(c.text);
        ASSERT_EQ(chords.size(), 1u) << c.text;
        EXPECT_EQ(chords[0].tones, c.tones) << c.text;
        EXPECT_EQ(chords[0].bassNote, c.bass) << c.text;
        EXPECT_EQ(chords[0].degree, c.degree) << c.text;
    }
}

// Chords before the unreadable character are kept. A lone dash takes a place with degree 0, but
// after a slash bass it belongs to that bass, so "5/4 - 1" gives two chords.
TEST(ChordNotation, StopsAtWhatItCannotRead) {
    const struct {
        const char* text;
        std::vector<std::int32_t> degrees;
    } cases[] = {
        {"1 - 4", {1, 0, 4}},        {"x1", {}}, {"1x5", {1}}, {"0", {}}, {"5/4 - 1", {5, 1}}, {"1/", {1}},
        {"1 5/7 6 4", {1, 5, 6, 4}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> degrees;
        for (const ChordRecord& chord : ParseChordString(c.text))
            degrees.push_back(chord.degree);
        EXPECT_EQ(degrees, c.degrees) << c.text;
    }
}

TEST(BeatChords, SpreadEachProgressionOverThePhrase) {
    const auto bassDegrees = [](std::string_view bass, std::string_view overlay, int beats) {
        std::vector<std::int32_t> degrees;
        for (const BeatChord& chord : BuildBeatChords(bass, overlay, beats))
            degrees.push_back(chord.bassDegree);
        return degrees;
    };
    EXPECT_EQ(bassDegrees("1 5/7 6 4", "1", 8), (std::vector<std::int32_t>{1, 1, 5, 5, 6, 6, 4, 4}));
    EXPECT_EQ(bassDegrees("1 4", "1", 8), (std::vector<std::int32_t>{1, 1, 1, 1, 4, 4, 4, 4}));
    // Beats that do not divide evenly hold the last chord; more chords than beats take one a beat.
    EXPECT_EQ(bassDegrees("1 2 3 4", "1", 6), (std::vector<std::int32_t>{1, 2, 3, 4, 4, 4}));
    EXPECT_EQ(bassDegrees("1 2 3 4 5", "1", 3), (std::vector<std::int32_t>{1, 2, 3}));
    // Empty progressions still give one entry for each beat, with degree 0.
    EXPECT_EQ(bassDegrees("", "", 2), (std::vector<std::int32_t>{0, 0}));
    EXPECT_TRUE(BuildBeatChords("1", "1", 0).empty());

    const std::vector<BeatChord> chords = BuildBeatChords("1", "5", 4);
    EXPECT_EQ(chords[0].bassTones, Set({0, 4, 7}));
    EXPECT_EQ(chords[0].overlayTones, Set({7, 11, 2}));
    EXPECT_EQ(chords[0].overlayDegree, 5);
}

TEST(PhraseRecords, CountBeatsThroughEverySignature) {
    const std::vector<TempoRecord> records = {{1.0f, 120.0f, 4, 4}, {3.0f, 120.0f, 3, 4}};
    // Measures count from 1: two measures of 4 beats and one of 3 make 11. Measure 0 lies one
    // 4-beat measure before the start.
    EXPECT_FLOAT_EQ(MeasureToBeats(records, 4.0f), 11.0f);
    EXPECT_FLOAT_EQ(MeasureToBeats(records, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(MeasureToBeats(records, 0.0f), -4.0f);
    EXPECT_FLOAT_EQ(MeasureToBeats({}, 5.0f), 0.0f);
}

TEST(PhraseRecords, ReadTheWaveNumberFromLeadingDigits) {
    const struct {
        const char* text;
        std::int32_t wave;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {"+3", 0}, {" 3", 0}, {"-2", -2}, {"2147483648", 0}, {"", 0}, {"7", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseWaveNumber(c.text), c.wave) << c.text;
}

}  // namespace
}  // namespace AutoDj
