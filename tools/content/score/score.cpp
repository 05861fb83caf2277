/*
 * Reads a score's XML into a flat list of notes on a tick grid, and converts ticks to seconds. The
 * reader walks the shared file and then the score in document order, and writes out a section's
 * notes as soon as it meets the section. The band, parts and model that a section uses must
 * therefore be declared before it. Complete fills in its attributes, ReadTiming places it after
 * the section before, and AddLine and AddSign lay its lines over its bars. Later steps rely on the
 * new section being the last in m_score.
 */
#include "tools/content/score/score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "tools/content/frame/text.h"
#include "tools/content/score/harmony.h"

namespace content {
namespace {

constexpr char kSharedParts[] = "music/parts.xml";
constexpr double kDefaultReverbSeconds = 1.8;
constexpr int kMostBars = 128;
constexpr double kSlowestTempo = 30, kFastestTempo = 400;

// A 4/4 bar has 192 ticks, so 16 steps of 12 ticks fit, while 5 steps of 38.4 are refused. The
// tolerance absorbs the rounding of step lengths such as 1/3, which a double can't hold exactly.
int ToTicks(double bars, const Section& section, const Element& line) {
    const double ticks = bars * section.BarTicks();
    if (std::abs(ticks - std::round(ticks)) > 1e-6)
        line.Fail("its steps do not divide the bars of section " + section.name);
    return static_cast<int>(std::lround(ticks));
}

class ScoreReader {
public:
    ScoreReader(Job& job, const std::string& source)
        : m_shared(ParseXml(job.Read(kSharedParts), kSharedParts)), m_root(ParseXml(job.Read(source), source)) {
        m_score.instruments = std::make_shared<Instruments>(job);
    }

    Score Read() {
        m_root.Allow({"tempo meter key voicing preview reverb own-effect"});
        // The shared file goes first, so a score can replace a shared part or a role of the band
        // by declaring the same name again.
        for (const Element* file : {&m_shared, &m_root}) {
            for (const Element& element : file->children)
                Declare(element);
        }
        if (m_score.sections.empty())
            m_root.Fail("a score needs a <section>");
        // Sections are already in order, but the lines within one are written one after another.
        // The stable sort keeps notes of the same tick in the order in which their parts were
        // played.
        std::ranges::stable_sort(m_score.notes, {}, &Note::tick);
        m_score.preview = m_score.GetSection(m_root.Get("preview", m_score.sections[0].name), m_root.where).name;
        m_score.reverbSeconds = m_root.Number("reverb", kDefaultReverbSeconds);
        m_score.ownEffect = m_root.Get("own-effect", "");
        m_score.key = m_root.Get("key", m_score.sections[0].key);
        return std::move(m_score);
    }

private:
    void Declare(const Element& element) {
        if (element.tag == "band") {
            for (const auto& [role, name] : element.attributes)
                m_band[role] = &m_score.instruments->Get(name, element.where);
        } else if (element.tag == "part") {
            m_parts[element.Get("name")] = &element;
        } else if (element.tag == "section") {
            AddSection(Complete(element));
        } else {
            element.Fail("a score holds <band>, <part> and <section>, not <" + element.tag + ">");
        }
    }

    /// The section with what it leaves unsaid filled in from its model, and then from the score.
    Element Complete(Element section) {
        section.Allow({"name like bars tempo meter key voicing chords parts with break"});
        const auto inherit = [&](const Element& from, std::string_view names) {
            for (const std::string& name : Words(names)) {
                if (from.Has(name) && !section.Has(name))
                    section.Set(name, from.Get(name));
            }
        };
        // The model goes before the score, because inherit leaves alone what is already set: the
        // section's own value wins, then the model's, then the score's. GetSection reports an
        // unknown name, and so guards the at() that follows. A section can't be its own model, as
        // it isn't in the score yet.
        if (const std::string* like = section.Find("like")) {
            m_score.GetSection(*like, section.where);
            inherit(m_sections.at(*like), "bars tempo meter key voicing chords parts");
        }
        inherit(m_root, "tempo meter key voicing");
        // The completed section is stored, not the one as written, so a model hands on what it
        // took from its own model. Its break and with stay behind.
        if (!m_sections.emplace(section.Get("name"), section).second)
            section.Fail("there are two sections called " + section.Get("name"));
        return section;
    }

    Section ReadTiming(const Element& element) const {
        const std::vector<std::string> meter = Split(element.Get("meter", "4/4"), '/');
        Section section{.name = element.Get("name"),
                        .model = element.Get("like", element.Get("name")),
                        .bars = static_cast<int>(element.Number("bars")),
                        .beatsPerBar = static_cast<int>(ParseNumber(meter.front(), element.where)),
                        .beatUnit = static_cast<int>(ParseNumber(meter.back(), element.where)),
                        .tempo = element.Number("tempo"),
                        .breakTicks = static_cast<int>(element.Number("break", 0) * kTicksPerQuarter)};
        // This comes before the first use of BarTicks, which divides by beatUnit. With a unit of 4
        // or 8 the bar is a whole number of ticks: 7/8 gives 7 * 4 * 48 / 8 = 168.
        if (meter.size() != 2 || section.beatsPerBar < 1 || (section.beatUnit != 4 && section.beatUnit != 8))
            element.Fail("a meter counts quarters or eighths, as 3/4 and 7/8 do");
        if (section.bars < 1 || section.bars > kMostBars || section.tempo < kSlowestTempo ||
            section.tempo > kFastestTempo)
            element.Fail("a section has 1 to 128 bars and a tempo from 30 to 400");
        if (section.breakTicks < 0 || section.breakTicks >= section.BarTicks())
            element.Fail("a break is shorter than a bar");
        if (!m_score.sections.empty()) {
            section.firstBar = m_score.sections.back().firstBar + m_score.sections.back().bars;
            // The new section isn't in the list yet, so this is the end of the previous one.
            // Seconds counts that tick at the previous tempo, which makes the times join up.
            section.startTick = m_score.EndTick();
            section.startSeconds = m_score.Seconds(section.startTick);
        }
        return section;
    }

    void AddSection(const Element& element) {
        m_score.sections.push_back(ReadTiming(element));
        Section& section = m_score.sections.back();
        section.key = element.Get("key");
        section.harmony = std::make_shared<const Harmony>(element);
        const Harmony& harmony = *section.harmony;
        // The parts come before the extras in "with", and where both strike the same pitch of a
        // role at the same tick, the first one stays.
        for (const std::string& name : Words(element.Get("parts") + " " + element.Get("with", ""))) {
            if (!m_parts.contains(name))
                element.Fail("there is no part called " + name);
            const Element& part = *m_parts.at(name);
            // A part without children is itself a line; otherwise its children are the lines.
            if (part.children.empty())
                AddLine(part, harmony);
            for (const Element& line : part.children)
                AddLine(line, harmony);
        }
    }

    void AddLine(const Element& element, const Harmony& harmony) {
        element.Allow({"name play on at gain"});
        const Section& section = m_score.sections.back();
        const Line line = ReadLine(element);
        const std::string at = element.Get("at", "");
        if (!at.empty() && at != "start" && at != "end")
            element.Fail("at is \"start\" or \"end\"");
        // Without "at" the line repeats to the end of the section: 2 bars in a section of 8 start
        // at bars 0, 2, 4 and 6. With "end" the same line plays once, from bar 6. A line that
        // doesn't fit is cut at the section's edge by AddSign.
        const int first = at == "end" ? section.bars - line.bars : 0;
        const int last = at.empty() ? section.bars - 1 : first;
        for (int bar = first; bar <= last; bar += line.bars) {
            for (Sign sign : line.signs) {
                sign.at += bar;
                for (const std::string& role : Words(element.Get("play")))
                    AddSign(sign, role, element, harmony);
            }
        }
    }

    void AddSign(const Sign& sign, const std::string& role, const Element& line, const Harmony& harmony) {
        if (!m_band.contains(role))
            line.Fail("nobody in the band plays " + role);
        const Section& section = m_score.sections.back();
        const int tick = section.startTick + ToTicks(sign.at, section, line);
        // A note is shortened so that it ends before the break. One that would start in the break,
        // or outside the section, is dropped.
        const int length = std::min(ToTicks(sign.length, section, line), section.EndTick() - section.breakTicks - tick);
        if (tick < section.startTick || length <= 0)
            return;

        const Instrument* instrument = m_band.at(role);
        const std::vector<int> pitches = instrument->centre
                                             ? harmony.Pitches(sign, *instrument->centre, line.Get("on", "") == "chord")
                                             : std::vector{0};
        // Dividing by the root of the count keeps the summed power of a chord near that of one
        // note: four pitches get half the velocity each.
        const double velocity = sign.velocity * line.Number("gain", 1) / std::sqrt(pitches.size());
        for (const int pitch : pitches) {
            // A fill may land on a stroke of the groove.
            if (m_played.emplace(tick, role, pitch).second)
                m_score.notes.push_back({tick, length, role, instrument, pitch, static_cast<float>(velocity)});
        }
    }

    const Element m_shared, m_root;
    std::map<std::string, const Instrument*> m_band;
    // These point into m_shared and m_root, which stay unchanged for the reader's whole life.
    std::map<std::string, const Element*> m_parts;
    std::map<std::string, Element> m_sections;
    // Tick, role and pitch of the notes written so far, so that none is doubled.
    std::set<std::tuple<int, std::string, int>> m_played;
    Score m_score;
};

}  // namespace

const Section& Score::SectionAt(int tick) const {
    // The search skips the first section, so a tick before the start still finds that one. A tick
    // on a boundary belongs to the section that begins there. The list must not be empty.
    return *(std::ranges::upper_bound(sections.begin() + 1, sections.end(), tick, {}, &Section::startTick) - 1);
}

const Section& Score::GetSection(const std::string& name, const Location& usedAt) const {
    const auto found = std::ranges::find(sections, name, &Section::name);
    if (found == sections.end())
        throw SourceError(usedAt, "the score has no section called " + name);
    return *found;
}

double Score::Seconds(int tick) const {
    const Section& section = SectionAt(tick);
    // At tempo 120 a tick lasts 60 / (120 * 48) seconds, so 96 ticks into a section are one
    // second.
    return section.startSeconds + (tick - section.startTick) * section.TickSeconds();
}

Score ReadScore(Job& job, const std::string& source) {
    job.UsesCode("tools/content/score");
    return ScoreReader(job, source).Read();
}

}  // namespace content
