#include "tools/content/charts/plan.h"

#include <algorithm>
#include <map>

#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr char kVocabulary[] = "music/charting.xml";

const std::map<std::string, Figure> kFigures = {
    {"rest", Figure::Rest},   {"chips", Figure::Chips}, {"taps", Figure::Taps},   {"tune", Figure::Tune},
    {"beat", Figure::Beat},   {"run", Figure::Run},     {"holds", Figure::Holds}, {"fx", Figure::Fx},
    {"sweep", Figure::Sweep}, {"trace", Figure::Trace}, {"slam", Figure::Slam},   {"saw", Figure::Saw},
    {"twin", Figure::Twin},   {"cross", Figure::Cross},
};

/// As the chart file numbers them. A term such as "whirl:8" gives the rotation a length other than its own.
const std::map<std::string, int> kSpins = {{"roll", 1},  {"spin", 2}, {"flick", 3}, {"whirl", 4},
                                           {"swing", 5}, {"reel", 6}, {"rock", 7}};

/// Reads "spin" or "spin:4" into the passage.
bool ReadSpin(const std::string& term, const Element& element, Passage& passage) {
    const std::vector<std::string> parts = Split(term, ':');
    if (!kSpins.contains(parts[0]) || parts.size() > 2)
        return false;
    passage.spin = kSpins.at(parts[0]);
    if (parts.size() == 2) {
        const auto length = ToNumber(parts[1]);
        if (!length || *length < 1 || *length != static_cast<int>(*length))
            element.Fail("a rotation's length is a whole number from 1, as in " + parts[0] + ":4");
        passage.spinLength = static_cast<int>(*length);
    }
    return true;
}

/// The kind that opens a tab filter's "#TAB EFFECT INFO" row for a high-pass.
constexpr char kHighPassKind[] = "2";

/// A high-pass's history rings several times louder than the music when its cutoff jumps from end to end in one
/// block, so the figures that slam within a laser sweep only the other filters.
bool SlamsWithin(Figure figure) {
    return figure == Figure::Slam || figure == Figure::Saw || figure == Figure::Cross;
}

bool IsHighPass(const Element& filter) {
    return Words(filter.text).front() == kHighPassKind;
}

std::optional<int> IndexOf(const std::vector<Element>& elements, const std::string& name) {
    const auto found = std::ranges::find_if(elements, [&](const Element& each) { return each.Get("name") == name; });
    return found == elements.end() ? std::nullopt : std::optional(static_cast<int>(found - elements.begin()));
}

/// A word such as "twin+wide+lowpass+2". Gives the number of bars that it names, if any.
std::optional<int> ReadFigure(const std::string& word, const Element& element, const Vocabulary& vocabulary,
                              Passage& passage) {
    const std::vector<std::string> terms = Split(word, '+');
    if (!kFigures.contains(terms[0]))
        element.Fail("there is no figure called " + terms[0]);
    passage.figure = kFigures.at(terms[0]);

    std::optional<int> bars;
    for (const std::string& term : std::span(terms).subspan(1)) {
        if (const auto number = ToNumber(term); number >= 1)
            bars = static_cast<int>(*number);
        else if (term == "wide")
            passage.isWide = true;
        else if (ReadSpin(term, element, passage))
            continue;
        else if (const auto filter = IndexOf(vocabulary.filters, term))
            passage.filter = filter;
        else if (const auto effect = IndexOf(vocabulary.effects, term))
            passage.effect = effect;
        else if (term == kOwnEffectWord)
            passage.effect = static_cast<int>(vocabulary.effects.size());
        else
            element.Fail("\"" + term + "\" means nothing in " + word);
    }
    if (passage.filter && SlamsWithin(passage.figure) && IsHighPass(vocabulary.filters[*passage.filter]))
        element.Fail("a high-pass cannot follow the slams of " + terms[0] + ", as in " + word);
    if (passage.figure == Figure::Fx && !passage.effect)
        element.Fail("fx needs an effect, as in fx+gate");
    if (passage.figure != Figure::Fx && passage.effect == static_cast<int>(vocabulary.effects.size()))
        element.Fail("only an fx hold plays the song's own effect, as in fx+" + std::string(kOwnEffectWord));
    return bars;
}

void AddSection(ChartPlan& plan, const Section& section, const Element& element, const Vocabulary& vocabulary) {
    constexpr int kUsualBars = 2;
    element.Allow({"name energy moves"});
    int tick = section.startTick;
    for (const std::string& word : Words(element.text)) {
        // A section that borrows another's figures plays them with the hands swapped.
        Passage passage{
            .from = tick, .energy = element.Number("energy", 1), .isMirrored = element.Get("name") != section.name};
        tick += ReadFigure(word, element, vocabulary, passage).value_or(kUsualBars) * section.BarTicks();
        passage.to = std::min(tick, section.EndTick() - section.breakTicks);
        plan.passages.push_back(passage);
    }
    if (tick != section.EndTick())
        element.Fail("its figures must fill the " + std::to_string(section.bars) + " bars of " + section.name);

    for (const std::string& name : Words(element.Get("moves", ""))) {
        const auto move = IndexOf(vocabulary.moves, name);
        if (!move)
            element.Fail("there is no move called " + name);
        plan.stagings.push_back({&section, &vocabulary.moves[*move]});
    }
}

}  // namespace

Vocabulary::Vocabulary(Job& job) {
    for (const Element& element : ParseXml(job.Read(kVocabulary), kVocabulary).children) {
        if (element.tag != "filter" && element.tag != "effect" && element.tag != "move")
            element.Fail("expected <filter>, <effect> or <move>");
        if (element.tag == "effect")
            element.Allow({"name knob second second-knob"});
        // The row is written as the chart's own, and its first value says which kind of filter or effect it is.
        if (element.tag != "move" && Words(element.text).empty())
            element.Fail("<" + element.tag + "> needs its row of values, its kind first");
        (element.tag == "filter" ? filters : element.tag == "effect" ? effects : moves).push_back(element);
    }
}

ChartPlan ReadChartPlan(const Element& song, const Score& score, const Vocabulary& vocabulary) {
    std::map<std::string, const Element*> elements;
    for (const Element& element : song.children) {
        if (element.tag == "section")
            elements[score.GetSection(element.Get("name"), element.where).name] = &element;
    }
    ChartPlan plan;
    for (const Element& element : song.children) {
        if (element.tag == "scene") {
            element.Allow({"section"});
            plan.sceneries.push_back({&score.GetSection(element.Get("section"), element.where), &element});
        }
    }
    for (const Section& section : score.sections) {
        const auto found = elements.find(elements.contains(section.name) ? section.name : section.model);
        if (found == elements.end())
            song.Fail("it has no figures for section " + section.name);
        AddSection(plan, section, *found->second, vocabulary);
    }
    return plan;
}

}  // namespace content
