/*
 * Reads the instruments file into a map of instruments by name, and hands out references to them.
 * An instrument's children are its layers: the tag picks the wave, and the attributes set its
 * pitch, filter and envelope. Most optional attributes fall back to a value that leaves their
 * effect out, while malformed ones fail at the element that holds them. Nothing changes the map
 * after construction, so a reference from Get stays good as long as the Instruments object lives,
 * and the score's notes keep such pointers.
 */
#include "tools/content/synth/instrument.h"

#include <algorithm>

#include "tools/content/frame/text.h"
#include "tools/content/frame/xml.h"

namespace content {
namespace {

constexpr char kSource[] = "sound/instruments.xml";
constexpr int kMostUnison = 7;
constexpr double kLongestSeconds = 4;

/// In the order of Wave, and of FilterKind after None.
const std::vector<std::string> kWaveNames = {"sine", "triangle", "saw", "square", "pulse", "noise"};
// The position plus one is the FilterKind, so the order must follow the enum.
const std::vector<std::string> kFilterNames = {"low", "band", "high"};

/// Empty when the attribute is absent.
std::vector<double> Numbers(const Element& element, const std::string& name, std::initializer_list<size_t> counts) {
    std::vector<double> numbers;
    for (const std::string& word : Words(element.Get(name, "")))
        numbers.push_back(ParseNumber(word, element.where));
    // An attribute that is present but blank fails too, unless 0 is among the counts. The message
    // names the first count, so the fullest form goes first.
    if (element.Has(name) && std::ranges::count(counts, numbers.size()) == 0)
        element.Fail(name + " takes " + std::to_string(*counts.begin()) + " numbers");
    return numbers;
}

// The numbers fill the struct in the order of its fields. For a Transient "12 0.05" starts 12 away
// and settles with a time constant of 0.05 seconds; for an Oscillation "5 0.3" is 5 hertz with a
// depth of 0.3. Without the attribute the amount or depth is 0, so nothing moves.
template <typename Pair>
Pair ReadPair(const Element& element, const std::string& name) {
    const std::vector<double> numbers = Numbers(element, name, {2});
    return numbers.empty() ? Pair{} : Pair{numbers[0], numbers[1]};
}

void ReadEnvelope(const Element& element, Oscillator& oscillator) {
    const std::vector<double> numbers = Numbers(element, "env", {4, 2});
    // The envelope is required, and the check for an empty list must come first, as min and max
    // need at least one number.
    if (numbers.empty() || std::ranges::min(numbers) < 0 || std::ranges::max(numbers) > kLongestSeconds)
        element.Fail("env must be attack and decay, or those with sustain and release, each from 0 to 4");
    oscillator.attack = numbers[0];
    oscillator.decay = numbers[1];
    // With two numbers the sustain stays 0 and the release stays unset, which marks a layer that
    // rings out whatever the note's length.
    if (numbers.size() > 2) {
        oscillator.sustain = numbers[2];
        oscillator.release = numbers[3];
    }
    oscillator.swells = element.Number("swell", 0) != 0;
}

void ReadFilter(const Element& element, Oscillator& oscillator) {
    // If an element names several filters, the last in the order low, band, high wins, along with
    // its cutoff.
    for (size_t i = 0; i < kFilterNames.size(); ++i) {
        if (element.Has(kFilterNames[i])) {
            oscillator.filter = static_cast<FilterKind>(i + 1);
            oscillator.cutoff = element.Number(kFilterNames[i]);
        }
    }
    oscillator.resonance = element.Number("q", 0.7);
    if (oscillator.resonance <= 0)
        element.Fail("q must be above 0");
    oscillator.sweep = ReadPair<Transient>(element, "sweep");
    oscillator.rise = element.Number("rise", 0);
    oscillator.wobble = ReadPair<Oscillation>(element, "wobble");
}

Oscillator ReadOscillator(const Element& element) {
    element.Allow(
        {"gain delay ratio hz unison bend glide vibrato fm drive", "low band high q sweep rise wobble", "env swell"});
    // The place in kWaveNames is also the value of Wave, so the two orders must match.
    const auto wave = std::ranges::find(kWaveNames, element.tag);
    if (wave == kWaveNames.end())
        element.Fail("there is no wave called " + element.tag);

    Oscillator oscillator{
        .wave = static_cast<Wave>(wave - kWaveNames.begin()),
        .gain = element.Number("gain", 1),
        .delay = std::clamp(element.Number("delay", 0), 0.0, kLongestSeconds),
        .ratio = element.Number("ratio", 1),
        .bend = ReadPair<Transient>(element, "bend"),
        .glide = element.Number("glide", 0),
        .vibrato = ReadPair<Oscillation>(element, "vibrato"),
        .drive = element.Number("drive", 0),
    };
    // The field stays unset without the attribute, so a fixed pitch can be told from none.
    if (element.Has("hz"))
        oscillator.fixedHertz = element.Number("hz");
    if (const auto unison = Numbers(element, "unison", {2}); !unison.empty()) {
        // The count is cut to a whole number and then held from 1 to 7: "9 12" gives 7 voices and
        // a detune of 12 cents.
        oscillator.unison = std::clamp(static_cast<int>(unison[0]), 1, kMostUnison);
        oscillator.detuneCents = unison[1];
    }
    // The first number is the modulator's ratio, and the other two are the amount and settling
    // time of its depth.
    if (const auto fm = Numbers(element, "fm", {3}); !fm.empty()) {
        oscillator.modulatorRatio = fm[0];
        oscillator.modulation = {fm[1], fm[2]};
    }
    ReadFilter(element, oscillator);
    ReadEnvelope(element, oscillator);
    return oscillator;
}

Instrument ReadInstrument(const Element& element) {
    element.Allow({"name centre level pan reverb echo duck pumps"});
    const auto share = [&](const char* name) { return static_cast<float>(element.Number(name, 0)); };
    Instrument instrument{.level = element.Number("level"),
                          .pan = share("pan"),
                          .reverb = share("reverb"),
                          .echo = share("echo"),
                          .duck = share("duck"),
                          .pumps = share("pumps") != 0};
    // Whether a centre is set decides how the score plays the instrument: with one, signs become
    // pitches around it, and without one each sign is a single stroke at pitch 0.
    if (element.Has("centre"))
        instrument.centre = static_cast<int>(element.Number("centre"));
    for (const Element& child : element.children)
        instrument.oscillators.push_back(ReadOscillator(child));
    if (instrument.oscillators.empty())
        element.Fail("an instrument needs at least one wave");
    return instrument;
}

}  // namespace

Instruments::Instruments(Job& job) {
    job.UsesCode("tools/content/synth");
    for (const Element& element : ParseXml(job.Read(kSource), kSource).children) {
        // An emplace that finds the name taken leaves the first instrument in place and reports
        // false.
        if (!m_instruments.emplace(element.Get("name"), ReadInstrument(element)).second)
            element.Fail("there are two instruments called " + element.Get("name"));
    }
}

const Instrument& Instruments::Get(const std::string& name, const Location& usedAt) const {
    const auto found = m_instruments.find(name);
    if (found == m_instruments.end())
        throw SourceError(usedAt, "there is no instrument called " + name);
    return found->second;
}

}  // namespace content
