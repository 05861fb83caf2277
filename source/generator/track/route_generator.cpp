/*
 * Produces a track's route from handmade JSON, from the random search or from phrase chains that a
 * caller appends, and keeps the matching create params. Each way fills m_route first and then
 * calls LayOutRoute, which derives the cues, sections and wave events from it. Phrases are named
 * by their index in m_pool, so the pool has to be loaded before a route is read, restored or
 * appended. The create params carry the seed and, when m_handmade is positive, the route itself,
 * so that LoadCreateParams can bring it back.
 */
#include "generator/track/route_generator.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "host/zel/env.h"

namespace AutoDj::TrackGenerator {
namespace {

constexpr std::string_view kSeedKey = "seed";
constexpr std::string_view kHandmadeKey = "handmade";

bool IsChainHead(const PhraseRecord& phrase) {
    return phrase.Has(PhraseAttribute::Start) || phrase.Has(PhraseAttribute::Main) ||
           phrase.Has(PhraseAttribute::Optional) || phrase.Has(PhraseAttribute::End);
}

// Leaves the seed as it was when the member is absent or no integer; a negative integer wraps
// modulo 2^32.
void ReadSeed(const JsonValue& params, std::uint32_t& seed) {
    const JsonValue& value = params.Get(kSeedKey);
    if (value.GetType() == JsonType::Int)
        seed = static_cast<std::uint32_t>(value.AsInt());
}

}  // namespace

RouteGenerator::RouteGenerator(std::string_view params, std::int32_t handmade, bool withTempoMaps)
    : m_params(params),
      m_paramValues(params.empty() ? JsonValue() : JsonValue::Parse(params)),
      m_handmade(handmade),
      m_engine(zel::NewSeed()),
      m_withTempoMaps(withTempoMaps) {}

void RouteGenerator::ReadGenerateOptions(const JsonValue& params) {
    ReadSeed(params, m_seed);
}

Route RouteGenerator::ReadHandmadeMember(const JsonValue& params) const {
    const JsonValue& handmade = params.Get(kHandmadeKey);
    return handmade.IsDefined() ? ReadHandmadeRoute(handmade.ToString(true, false)) : Route{};
}

bool RouteGenerator::Generate(const std::vector<SourceMusic>& sources) {
    if (sources.empty())
        return false;
    m_pool.Load(sources, m_withTempoMaps);
    // The search counts the budget down in place, so each run has to fill it again.
    m_searchBudget = kSearchBudget;
    m_seed = zel::NewSeed();
    m_engine.Seed(m_seed);

    if (!m_params.empty()) {
        const JsonValue& params = m_paramValues;
        ReadGenerateOptions(params);
        if (params.Get(kHandmadeKey).IsDefined()) {
            m_route = ReadHandmadeMember(params);
            // A handmade member that yields no route fails the call; the search does not step in
            // for it.
            if (m_route.empty())
                return false;
            LayOutRoute();
            // The route came from this text, so a mix saved with the create params keeps it.
            m_createParams = m_params;
            return true;
        }
    }
    SearchRoute();
    // Laid out before the test for an empty route, so that the outputs agree with m_route in
    // either case.
    LayOutRoute();
    if (m_route.empty())
        return false;
    WriteCreateParams(true);
    return true;
}

std::vector<PhraseChain> RouteGenerator::ListPhraseChains(const std::vector<SourceMusic>& sources) {
    m_pool.Load(sources, m_withTempoMaps);
    std::vector<PhraseChain> chains;
    for (const PhraseRef& ref : m_pool.phraseRefs) {
        const PhraseRecord& head = ref.GetPhrase();
        if (!IsChainHead(head))
            continue;
        // The chain points at this generator's pool and names phrases by index, so it is of use
        // only while the generator lives and the pool keeps those phrases in place.
        PhraseChain chain{&m_pool, ref.sourceIndex,
                          head.Has(PhraseAttribute::Main) ? PhraseChainCategory::Main : PhraseChainCategory::Other,
                          ref.phraseIndex, 1};
        std::set<std::int32_t> visited{ref.phraseIndex};
        // Links in the data may form a cycle: each walk stops at a phrase it has seen.
        if (head.Has(PhraseAttribute::Start)) {
            chain.category = PhraseChainCategory::Start;
        } else {
            // Walks back to where the section or the song starts, moving the chain's first phrase
            // along. For linked phrases A (SectionStart), B (Main) and C (Break), the head B gives
            // first phrase A and count 2 here, and the forward walk to C makes it 3.
            for (PhraseRef at = ref;
                 !at.GetPhrase().Has(PhraseAttribute::Start) && !at.GetPhrase().Has(PhraseAttribute::SectionStart);) {
                at = m_pool.GetPreviousPhrase(at);
                if (at.IsNull() || !visited.insert(at.phraseIndex).second)
                    break;
                chain.firstPhraseIndex = at.phraseIndex;
                ++chain.count;
                if (at.GetPhrase().Has(PhraseAttribute::Start))
                    chain.category = PhraseChainCategory::Start;
            }
        }
        // The forward walk begins again at the head with a record of its own, as the phrases
        // before the head are already counted.
        visited = {ref.phraseIndex};
        for (PhraseRef at = ref;;) {
            const PhraseRecord& phrase = at.GetPhrase();
            // Running into an End phrase, or out of links, overrides the category found so far,
            // even Start.
            if (phrase.Has(PhraseAttribute::End)) {
                chain.category = PhraseChainCategory::Ending;
                break;
            }
            if (phrase.Has(PhraseAttribute::Break) || phrase.Has(PhraseAttribute::BranchPoint))
                break;
            at = m_pool.GetNextPhrase(at);
            if (at.IsNull()) {
                chain.category = PhraseChainCategory::Ending;
                break;
            }
            if (!visited.insert(at.phraseIndex).second)
                break;
            ++chain.count;
        }
        chains.push_back(chain);
    }
    // Several heads of one section give chains with the same first phrase. Sorting puts them side
    // by side, as std::unique needs, and with the category as last key the one of the lowest
    // category value is kept.
    std::stable_sort(chains.begin(), chains.end(), [](const PhraseChain& a, const PhraseChain& b) {
        return std::tie(a.sourceIndex, a.firstPhraseIndex, a.category) <
               std::tie(b.sourceIndex, b.firstPhraseIndex, b.category);
    });
    chains.erase(std::unique(chains.begin(), chains.end(),
                             [](const PhraseChain& a, const PhraseChain& b) {
                                 return a.sourceIndex == b.sourceIndex && a.firstPhraseIndex == b.firstPhraseIndex;
                             }),
                 chains.end());
    return chains;
}

void RouteGenerator::ClearRoute() {
    m_route.clear();
    LayOutRoute();
}

void RouteGenerator::AppendChains(const std::vector<PhraseChain>& chains) {
    for (const PhraseChain& chain : chains) {
        m_route.push_back({.main = {&m_pool, chain.sourceIndex, chain.firstPhraseIndex}});
        // A transition joins the last two steps, so the very first phrase of a route gets none.
        // Only the first phrase of a chain is tested, since the others follow their song's own
        // links.
        if (m_route.size() >= 2 && AttachesTransitions())
            AttachTransition(m_route);
        for (std::int32_t step = 1; step < chain.count; ++step) {
            const PhraseRef next = m_pool.GetNextPhrase(m_route.back().main);
            // The chain ends where the links run out.
            if (next.IsNull())
                break;
            m_route.push_back({.main = next});
        }
    }
    LayOutRoute();
    WriteCreateParams(false);
}

void RouteGenerator::AppendChain(const PhraseChain& chain) {
    AppendChains({chain});
}

bool RouteGenerator::LoadCreateParams(std::string_view text) {
    // Empty text counts as nothing to load: it succeeds and changes nothing.
    if (text.empty())
        return true;
    JsonValue params = JsonValue::Parse(text);
    ReadSeed(params, m_seed);
    Route route = ReadHandmadeMember(params);
    if (route.empty())
        return false;
    // The route and both forms of the parameters are replaced together, so a later Generate reads
    // this same handmade route again.
    m_route = std::move(route);
    LayOutRoute();
    m_params = text;
    m_paramValues = std::move(params);
    m_createParams = text;
    return true;
}

void RouteGenerator::RestoreRoute(Route route, std::string createParams) {
    // m_params stays as it is, so a later Generate does not take up the restored parameters.
    m_route = std::move(route);
    m_createParams = std::move(createParams);
    LayOutRoute();
}

float RouteGenerator::GetEndBeat() const {
    const auto end = std::find_if(m_chartCues.begin(), m_chartCues.end(),
                                  [](const ChartCue& cue) { return cue.type == ChartCueType::End; });
    return end != m_chartCues.end() ? end->position : 0.0f;
}

void RouteGenerator::WriteCreateParams(bool fromSearch) {
    JsonValue::Object params;
    WriteOptions(params, fromSearch);
    // The route and the seed go in after the version's options and overwrite a key of the same
    // name. With m_handmade at 0 or less the route is left out.
    if (m_handmade > 0)
        params.insert_or_assign(std::string(kHandmadeKey), JsonValue::Parse(WriteHandmadeRoute(m_handmade, m_route)));
    params.insert_or_assign(std::string(kSeedKey), JsonValue(m_seed));
    m_createParams = JsonValue::MakeObject(std::move(params)).ToString(true, true);
}

}  // namespace AutoDj::TrackGenerator
