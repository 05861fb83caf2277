/*
 * Builds small in-memory songs for generator tests, so that a test needs no music data of its own.
 * A caller lists phrases as MadePhrase values, and MakeSong turns each into a PhraseRecord in the
 * song's phrase map. MakeBranchingSong is a ready four-phrase chain built through MakeSong.
 * Nothing checks that links name existing phrases or that positions join up.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "generator/track/track_model.h"

namespace test {

using AutoDj::PhraseAttribute;
using AutoDj::PhraseAttribute2;

/// One phrase of a made song; positions in beats.
struct MadePhrase {
    // Designated initializers must follow declaration order, so moving a field breaks callers that
    // name it out of turn.
    std::string name;
    float start = 0.0f;
    float length = 16.0f;
    // The list refers to its elements without owning them; a copy of a MadePhrase kept past the
    // call may dangle.
    std::initializer_list<PhraseAttribute> attributes = {};
    std::string previous;
    std::string next;
    std::int32_t wave = 0;
    float preMargin = 0.0f;
    float postMargin = 0.0f;
    std::initializer_list<PhraseAttribute2> attributes2 = {};
};

inline AutoDj::TrackGenerator::SourceMusic MakeSong(const std::string& name, float bpm,
                                                    std::initializer_list<MadePhrase> phrases) {
    AutoDj::TrackGenerator::SourceMusic song;
    song.name = name;
    song.bpm = bpm;
    song.tempos = {{1.0f, bpm, 4, 4}};
    for (const MadePhrase& made : phrases) {
        AutoDj::PhraseRecord phrase;
        phrase.name = made.name;
        phrase.start = made.start;
        phrase.length = made.length;
        phrase.linkPrevious = made.previous;
        phrase.linkNext = made.next;
        phrase.wave = made.wave;
        phrase.preMargin = made.preMargin;
        phrase.postMargin = made.postMargin;
        for (const PhraseAttribute bit : made.attributes)
            phrase.attributes |= static_cast<std::uint16_t>(bit);
        for (const PhraseAttribute2 bit : made.attributes2)
            phrase.attributes2 |= static_cast<std::uint8_t>(bit);
        // The cast drops any fraction of a beat: a length of 15.5 passes 15.
        phrase.beatChords = AutoDj::BuildBeatChords("1", "1", static_cast<std::int32_t>(made.length));
        // Keyed by name, so a repeated name replaces the earlier phrase.
        song.phrases[made.name] = phrase;
    }
    return song;
}

/// A song of an intro, two verses that may branch away, and an ending: "<name>0" to "<name>3".
inline AutoDj::TrackGenerator::SourceMusic MakeBranchingSong(const std::string& name, float bpm = 120.0f) {
    using enum PhraseAttribute;
    // Starts are 16 apart to match the default length, so phrases meet without gaps; changing that
    // default breaks this.
    return MakeSong(name, bpm,
                    {
                        {.name = name + "0", .start = 0, .attributes = {Start}, .next = name + "1"},
                        {.name = name + "1",
                         .start = 16,
                         .attributes = {Main, SectionStart, BranchPoint},
                         .previous = name + "0",
                         .next = name + "2"},
                        {.name = name + "2",
                         .start = 32,
                         .attributes = {Main, BranchPoint},
                         .previous = name + "1",
                         .next = name + "3"},
                        {.name = name + "3", .start = 48, .attributes = {End}, .previous = name + "2"},
                    });
}

}  // namespace test
