/*
 * Describes songs as text for the generator. CutIntoPhrases turns a score's sections into phrases
 * with chords, transposition, links and flags, and WriteWaveInfo writes a list of such sources as
 * one XML document. CutIntoPhrases does not set the source's name, path, id and difficulties, nor
 * a phrase's wave and order; these have to be filled in between the two calls. WriteBeatChart
 * stands apart and makes a chart of evenly spaced notes from a tempo and a length.
 */
#include "tools/content/waves/wave_sources.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>

namespace content {
namespace {

constexpr int kFillMinimumBars = 4;
constexpr int kCommonMeter = 4;
constexpr int kLanes = 4;
/// The availability class that lets the generator use a music freely.
constexpr int kFreeSource = 3;
constexpr int kDifficulties = 5;

// Drops needless zeros: 120.0 is written as 120, and 127.5 stays as it is. At most six significant
// digits are kept.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The text goes in as it is, which lets nodes be nested by passing one as the text of another.
// Plain text must therefore hold no markup characters of its own.
std::string Node(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

/// The degrees of the major scale, with the accidental after them, of each semitone above the tonic.
constexpr const char* kDegreeNames[kOctave] = {"1", "2b", "2", "3b", "3", "4", "4#", "5", "6b", "6", "7b", "7"};

/// The data base names a chord by the degree of its root above the song's tonic; the quality follows only where it
/// differs from the degree's own in the major scale, minor on 2, 3, 6 and 7.
std::string NameChord(const Harmony::Sounding& chord, int tonic) {
    // Adding an octave keeps the remainder from going negative: root 0 over tonic 7 gives 5, the
    // degree "4".
    const std::string degree = kDegreeNames[(chord.root - tonic + kOctave) % kOctave];
    // Only the digit counts, not the accidental: "3b" is taken as minor like "3", so a major chord
    // on it is written "3bM".
    const bool minorByDefault = std::string_view("2367").find(degree.front()) != std::string_view::npos;
    if (chord.isMinor == minorByDefault)
        return degree;
    return degree + (chord.isMinor ? "m" : "M");
}

/// The chords of bars [first, end) of a section, each bar cut into as many equal steps as its busiest bar has
/// chords, so that the reader, which spreads them evenly, finds each on its own beats; in a meter that so many do
/// not divide, one a beat.
std::string NameChords(const Section& section, int first, int end, int tonic) {
    int steps = 1;
    for (int bar = first; bar < end; ++bar)
        steps = std::max(steps, section.harmony->CountChordsInBar(bar));
    // In a bar of four beats, a busiest bar of two chords gives two steps, at 0 and 0.5 of the
    // bar. In a bar of three beats two steps would miss the beats, so three are used and a chord
    // that lasts is named again.
    if (section.beatsPerBar % steps != 0)
        steps = section.beatsPerBar;
    std::string names;
    for (int bar = first; bar < end; ++bar)
        for (int step = 0; step < steps; ++step) {
            const double at = bar + static_cast<double>(step) / steps;
            names += (names.empty() ? "" : " ") + NameChord(section.harmony->GetChordAt(at), tonic);
        }
    // A range without bars gives a dash instead of an empty text.
    return names.empty() ? "-" : names;
}

/// Semitones from the song's tonic to the section's, the shorter way round.
int Transposition(const Section& section, int tonic) {
    // The result runs from -6 to 5. A section 7 semitones up gives 25 % 12 - 6 = -5, down a fourth
    // instead of up a fifth; a distance of 6 becomes -6.
    return (section.harmony->GetTonic() - tonic + kOctave + kOctave / 2) % kOctave - kOctave / 2;
}

}  // namespace

WaveSource CutIntoPhrases(const Score& score) {
    WaveSource source;
    const auto& sections = score.sections;
    // The score must have at least one section, since the first gives the tempo of the whole
    // source.
    source.bpm = sections.front().tempo;
    source.key = score.key;
    const int tonic = ParseKey(score.key, {}).tonic;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        // Bars are counted from 0 in the score and measures from 1 here.
        const double measure = s.firstBar + 1;
        // A tempo entry is written for the first section and then only where the tempo or meter
        // differs from the section before.
        if (i == 0 || s.tempo != sections[i - 1].tempo || s.beatsPerBar != sections[i - 1].beatsPerBar ||
            s.beatUnit != sections[i - 1].beatUnit)
            source.tempos.push_back({measure, s.tempo, s.beatsPerBar, s.beatUnit});

        WavePhrase phrase;
        phrase.name = s.name;
        phrase.start = measure;
        phrase.length = s.bars;
        phrase.previous = i == 0 ? "-" : sections[i - 1].name;
        phrase.next = i + 1 == sections.size() ? "-" : sections[i + 1].name;
        phrase.chords = NameChords(s, 0, s.bars, tonic);
        phrase.transpose = Transposition(s, tonic);
        phrase.flags = kMainPhrase | kSectionStart;
        // A song of a single section is both start and end: it gets both flags, and no branch
        // point.
        if (i == 0) {
            phrase.flags |= kStartPhrase;
            phrase.partType = "Intro";
        }
        if (i + 1 == sections.size())
            phrase.flags |= kEndPhrase;
        else
            phrase.flags |= kBranchPoint;
        source.phrases.push_back(phrase);

        // The last bar of a long enough section in 4/4 is offered a second time as a phrase of its
        // own. A section of 8 bars that begins at measure 9 has its fill at 9 + 8 - 1 = 16. The
        // links between sections pass the fill by, as they name only the sections themselves.
        if (s.bars >= kFillMinimumBars && s.beatsPerBar == kCommonMeter && s.beatUnit == kCommonMeter) {
            WavePhrase fill;
            fill.name = s.name + "_fill";
            fill.start = measure + s.bars - 1;
            fill.length = 1;
            fill.chords = NameChords(s, s.bars - 1, s.bars, tonic);
            fill.transpose = phrase.transpose;
            fill.flags = kFillPhrase;
            source.phrases.push_back(fill);
        }
    }
    return source;
}

std::string WriteWaveInfo(const std::vector<WaveSource>& sources) {
    // The three parts of the document grow side by side in one pass over the sources and are
    // joined at the end.
    std::string mdb, tempos, phrases;
    for (const WaveSource& s : sources) {
        mdb += Node("music", Node("name", s.name) +
                                 Node("meta", Node("music_id", std::to_string(s.musicId)) + Node("bpm", Number(s.bpm)) +
                                                  Node("path", s.path) + Node("key", s.key) +
                                                  Node("limited", std::to_string(kFreeSource)))) +
               "\n";
        // The rows are built once and repeated under each difficulty that the source has.
        std::string rows;
        for (const WaveTempo& t : s.tempos) {
            rows += Node("tempo", Node("measure_timing", Number(t.measure)) + Node("bpm", Number(t.bpm)) +
                                      Node("num", std::to_string(t.numerator)) +
                                      Node("denominator", std::to_string(t.denominator)));
        }
        for (int d = 0; d < kDifficulties; ++d) {
            // The difficulties are a bit mask: 5 has bits 0 and 2 set and gives entries for 0 and
            // 2. The phrases below carry the mask itself as one number.
            if (s.difficulties & (1 << d))
                tempos += Node("original_" + s.path, Node("notediff", std::to_string(d)) + rows) + "\n";
        }
        std::string set = Node("notediff", std::to_string(s.difficulties));
        for (const WavePhrase& p : s.phrases) {
            set += "\n" +
                   Node("phrase", Node("meta", Node("name", p.name) + Node("wave", std::to_string(p.wave)) +
                                                   Node("start", Number(p.start)) + Node("length", Number(p.length)) +
                                                   Node("preMargin", "0") + Node("postMargin", "0")) +
                                      Node("link", Node("previous", p.previous) + Node("next", p.next)) +
                                      Node("chord", Node("bass", p.chords) + Node("overlay", "?") +
                                                        Node("transpose", std::to_string(p.transpose))) +
                                      Node("part", Node("type", p.partType) + Node("index", std::to_string(p.order))) +
                                      Node("attributes", Node("value", std::to_string(p.flags))) +
                                      Node("attributes2", Node("value", "0")));
        }
        phrases += Node(s.name, set) + "\n";
    }
    phrases += Node("dummy", Node("notediff", "1")) + "\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
           Node("wave_info", "\n" + Node("mdb", "\n" + mdb) + "\n" + Node("tempos", "\n" + tempos) + "\n" +
                                 Node("phrases", "\n" + phrases) + "\n") +
           "\n";
}

std::string WriteBeatChart(double bpm, int measures, int grade, int firstLane) {
    // Quarters at the first grade, eighths from the fourth.
    const int perBeat = grade >= 3 ? 2 : 1;
    // At grade 0 only every second beat has a note, the first and third of a bar; grades 1 and 2
    // have one on each beat, and higher grades one on each half beat.
    const int everyOther = grade == 0 ? 2 : 1;
    const int ticksPerStep = 48 / perBeat;
    std::string rows;
    int step = 0;
    for (int m = 1; m <= measures; ++m) {
        for (int beat = 0; beat < kCommonMeter * perBeat; ++beat, ++step) {
            if (step % everyOther != 0)
                continue;
            char row[32];
            // At two steps per beat, the fourth step of the first bar is written as 001,02,24:
            // beat 3 / 2 + 1 = 2, and half of a beat's 48 ticks.
            std::snprintf(row, sizeof row, "%03d,%02d,%02d\t0\t0\n", m, beat / perBeat + 1,
                          beat % perBeat * ticksPerStep);
            rows += row;
        }
    }
    // One lane at a time, turning round the four.
    std::string lanes[kLanes];
    std::istringstream lines(rows);
    int n = 0;
    // With a first lane of 1, the rows go to lanes 1, 2, 3, 0 and round again. Each lane keeps its
    // rows in order of time, and the line break that getline removes is put back.
    for (std::string line; std::getline(lines, line); ++n)
        lanes[(n + firstLane) % kLanes] += line + "\n";
    std::string text = "#FORMAT VERSION\n12\n#END\n\n#BEAT INFO\n001,01,00\t4\t4\n#END\n\n#BPM INFO\n001,01,00\t" +
                       Number(bpm) + "\t4\n#END\n\n#END POSITION\n" +
                       [&] {
                           char end[32];
                           // The end lies at the start of the measure after the last one: 8
                           // measures give 009,01,00.
                           std::snprintf(end, sizeof end, "%03d,01,00", measures + 1);
                           return std::string(end);
                       }() +
                       "\n#END\n\n";
    // The lanes become tracks 3 to 6, and a lane without notes still gets its empty block.
    for (int lane = 0; lane < kLanes; ++lane)
        text += "#TRACK" + std::to_string(lane + 3) + "\n" + lanes[lane] + "#END\n\n";
    return text;
}

}  // namespace content
