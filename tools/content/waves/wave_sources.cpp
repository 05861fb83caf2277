#include "tools/content/waves/wave_sources.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "tools/content/frame/xml.h"

namespace content {
namespace {

constexpr int kFillMinimumBars = 4;
constexpr int kCommonMeter = 4;
constexpr int kLanes = 4;
/// The availability class that lets the generator use a music freely.
constexpr int kFreeSource = 3;
constexpr int kDifficulties = 5;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Node(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

/// The score writes a chord per bar, "a/b" for two in one bar and a flat before the degree; the data base
/// wants one symbol per chord with the accidental after it.
std::string ToWaveChords(const std::string& scoreChords) {
    std::istringstream bars(scoreChords);
    std::string out;
    for (std::string bar; bars >> bar;) {
        std::string chord = bar.substr(0, bar.find('/'));
        if (chord.size() > 1 && (chord.front() == 'b' || chord.front() == '#'))
            chord = chord.substr(1, 1) + chord.front() + chord.substr(2);
        out += (out.empty() ? "" : " ") + chord;
    }
    return out.empty() ? "-" : out;
}

/// The chords of each section, those of a section that is `like` another taken from it.
std::map<std::string, std::string> SectionChords(const std::string& scoreXml, const std::string& location) {
    const Element root = ParseXml(scoreXml, location);
    std::map<std::string, std::string> chords;
    for (const Element& child : root.children) {
        if (child.tag != "section")
            continue;
        std::string text = child.Get("chords", "");
        if (text.empty())
            if (const std::string* like = child.Find("like"); like && chords.contains(*like))
                text = chords[*like];
        chords[child.Get("name")] = text;
    }
    return chords;
}

}  // namespace

WaveSource CutIntoPhrases(const Score& score, const std::string& scoreXml, const std::string& location) {
    WaveSource source;
    const std::map<std::string, std::string> chords = SectionChords(scoreXml, location);
    const auto& sections = score.sections;
    source.bpm = sections.front().tempo;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        const double measure = s.firstBar + 1;
        if (i == 0 || s.tempo != sections[i - 1].tempo || s.beatsPerBar != sections[i - 1].beatsPerBar ||
            s.beatUnit != sections[i - 1].beatUnit)
            source.tempos.push_back({measure, s.tempo, s.beatsPerBar, s.beatUnit});

        WavePhrase phrase;
        phrase.name = s.name;
        phrase.start = measure;
        phrase.length = s.bars;
        phrase.previous = i == 0 ? "-" : sections[i - 1].name;
        phrase.next = i + 1 == sections.size() ? "-" : sections[i + 1].name;
        const auto found = chords.find(s.name);
        phrase.chords = ToWaveChords(found == chords.end() ? "" : found->second);
        phrase.flags = kMainPhrase | kSectionStart;
        if (i == 0) {
            phrase.flags |= kStartPhrase;
            phrase.partType = "Intro";
        }
        if (i + 1 == sections.size())
            phrase.flags |= kEndPhrase;
        else
            phrase.flags |= kBranchPoint;
        source.phrases.push_back(phrase);

        if (s.bars >= kFillMinimumBars && s.beatsPerBar == kCommonMeter && s.beatUnit == kCommonMeter) {
            WavePhrase fill;
            fill.name = s.name + "_fill";
            fill.start = measure + s.bars - 1;
            fill.length = 1;
            std::istringstream bars(phrase.chords);
            std::string last;
            for (std::string chord; bars >> chord;)
                last = chord;
            fill.chords = last.empty() ? "-" : last;
            fill.flags = kFillPhrase;
            source.phrases.push_back(fill);
        }
    }
    return source;
}

std::string WriteWaveInfo(const std::vector<WaveSource>& sources) {
    std::string mdb, tempos, phrases;
    for (const WaveSource& s : sources) {
        mdb += Node("music", Node("name", s.name) +
                                 Node("meta", Node("music_id", std::to_string(s.musicId)) + Node("bpm", Number(s.bpm)) +
                                                  Node("path", s.path) + Node("key", s.key) +
                                                  Node("limited", std::to_string(kFreeSource)))) +
               "\n";
        std::string rows;
        for (const WaveTempo& t : s.tempos) {
            rows += Node("tempo", Node("measure_timing", Number(t.measure)) + Node("bpm", Number(t.bpm)) +
                                      Node("num", std::to_string(t.numerator)) +
                                      Node("denominator", std::to_string(t.denominator)));
        }
        for (int d = 0; d < kDifficulties; ++d) {
            if (s.difficulties & (1 << d))
                tempos += Node("original_" + s.path, Node("notediff", std::to_string(d)) + rows) + "\n";
        }
        std::string set = Node("notediff", std::to_string(s.difficulties));
        for (const WavePhrase& p : s.phrases) {
            set +=
                "\n" + Node("phrase",
                            Node("meta", Node("name", p.name) + Node("wave", std::to_string(p.wave)) +
                                             Node("start", Number(p.start)) + Node("length", Number(p.length)) +
                                             Node("preMargin", "0") + Node("postMargin", "0")) +
                                Node("link", Node("previous", p.previous) + Node("next", p.next)) +
                                Node("chord", Node("bass", p.chords) + Node("overlay", "?") + Node("transpose", "0")) +
                                Node("part", Node("type", p.partType) + Node("index", "0")) +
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
    const int everyOther = grade == 0 ? 2 : 1;
    const int ticksPerStep = 48 / perBeat;
    std::string rows;
    int step = 0;
    for (int m = 1; m <= measures; ++m) {
        for (int beat = 0; beat < kCommonMeter * perBeat; ++beat, ++step) {
            if (step % everyOther != 0)
                continue;
            char row[32];
            std::snprintf(row, sizeof row, "%03d,%02d,%02d\t0\t0\n", m, beat / perBeat + 1,
                          beat % perBeat * ticksPerStep);
            rows += row;
        }
    }
    // One lane at a time, turning round the four.
    std::string lanes[kLanes];
    std::istringstream lines(rows);
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n)
        lanes[(n + firstLane) % kLanes] += line + "\n";
    std::string text = "#FORMAT VERSION\n12\n#END\n\n#BEAT INFO\n001,01,00\t4\t4\n#END\n\n#BPM INFO\n001,01,00\t" +
                       Number(bpm) + "\t4\n#END\n\n#END POSITION\n" +
                       [&] {
                           char end[32];
                           std::snprintf(end, sizeof end, "%03d,01,00", measures + 1);
                           return std::string(end);
                       }() +
                       "\n#END\n\n";
    for (int lane = 0; lane < kLanes; ++lane)
        text += "#TRACK" + std::to_string(lane + 3) + "\n" + lanes[lane] + "#END\n\n";
    return text;
}

}  // namespace content
