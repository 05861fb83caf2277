#include <algorithm>
#include <array>
#include <bit>
#include <set>

#include "generator/track/route_generator.h"
#include "host/zel/log.h"

// The randomised depth-first search of a route: it starts at a start phrase, follows a song's own links, leaves it
// at branch points for a required phrase of another song, and ends at an end phrase. The budget, not the depth,
// bounds the work; every branch owns its copies of the route and the required list.

namespace AutoDj::TrackGenerator {
namespace {

constexpr const char* kLogCategory = "X";

constexpr std::int32_t kRequiredPerSource = 3;
constexpr std::size_t kMaxRequiredBeforeExtras = 14;
constexpr std::int32_t kBudgetPerTolerance = 200;
constexpr std::int32_t kMaxTolerance = 10;
constexpr float kLongestRunBeats = 80.0f;
constexpr std::int32_t kBranchChances = 100;
constexpr std::int32_t kBranchChancesTaken = 70;
constexpr int kBranchAttempts = 3;

constexpr std::int32_t kNoLeadCost = 400;
constexpr std::int32_t kForbiddenCost = 10000;
constexpr std::int32_t kOpenLandingCost = 1;
constexpr std::int32_t kBaseCost = 1;
constexpr std::int32_t kLargestLeadInCost = 9899;
/// What a pitch class that the landing brings in costs on each beat of four.
constexpr std::array<std::int32_t, 4> kBeatWeights = {20, 5, 10, 5};

bool IsIntroType(const PhraseRecord& phrase) {
    return phrase.partType == "Intro" || phrase.partType == "Start";
}

std::int32_t Draw(platform::RandomEngine& engine, std::size_t size) {
    return engine.Between(0, static_cast<std::int32_t>(size) - 1);
}

}  // namespace

PhraseRefs RouteGenerator::ChooseRequired() {
    return ChooseRequiredPhrases();
}

bool RouteGenerator::LeadsToEnd(const PhraseRef& ref) const {
    std::set<std::int32_t> visited;
    for (PhraseRef at = ref; !at.IsNull() && visited.insert(at.phraseIndex).second; at = m_pool.GetNextPhrase(at)) {
        if (at.GetPhrase().Has(PhraseAttribute::End))
            return true;
        if (at.GetPhrase().Has(PhraseAttribute::Break))
            return false;
    }
    return false;
}

PhraseRef RouteGenerator::RewindToSectionStart(const PhraseRef& ref) const {
    std::set<std::int32_t> visited;
    PhraseRef earliest = ref;
    for (PhraseRef at = ref; !at.IsNull() && visited.insert(at.phraseIndex).second; at = m_pool.GetPreviousPhrase(at)) {
        earliest = at;
        if (at.GetPhrase().Has(PhraseAttribute::SectionStart))
            return at;
    }
    return earliest;
}

PhraseRefs RouteGenerator::RewindAll(PhraseRefs refs) const {
    for (PhraseRef& ref : refs)
        ref = RewindToSectionStart(ref);
    SortPhraseRefs(refs);
    UniquePhraseRefs(refs);
    return refs;
}

PhraseRefs RouteGenerator::ChooseRequiredPhrases() {
    const auto sourceCount = static_cast<std::int32_t>(m_pool.sources.size());
    std::vector<PhraseRefs> mains(static_cast<std::size_t>(sourceCount));
    for (const PhraseRef& ref : m_pool.phraseRefs)
        if (ref.GetPhrase().Has(PhraseAttribute::Main))
            mains[static_cast<std::size_t>(ref.sourceIndex - 1)].push_back(ref);
    PhraseRefs extras = FilterByAttribute(m_pool.phraseRefs, PhraseAttribute::Optional);

    // The ending source is never the last one. With a single source there is none to draw, and the fallback below
    // supplies the ending.
    const std::int32_t endingSource = sourceCount >= 2 ? m_engine.Between(1, sourceCount - 1) - 1 : -1;
    const auto lastLeadingToEnd = [this](const PhraseRefs& refs) {
        const auto found =
            std::find_if(refs.rbegin(), refs.rend(), [this](const PhraseRef& r) { return LeadsToEnd(r); });
        return found != refs.rend() ? *found : PhraseRef{};
    };

    PhraseRefs result;
    bool endingFound = false;
    for (std::int32_t source = 0; source < sourceCount; ++source) {
        PhraseRefs& own = mains[static_cast<std::size_t>(source)];
        if (source != endingSource)
            if (const PhraseRef ending = lastLeadingToEnd(own); !ending.IsNull()) {
                RemovePhraseRef(own, ending);
                extras.push_back(ending);
            }
        for (std::int32_t pick = 0; pick < kRequiredPerSource && !own.empty(); ++pick) {
            PhraseRef chosen;
            if (pick == 0 && source == endingSource)
                chosen = lastLeadingToEnd(own);
            if (!chosen.IsNull())
                endingFound = true;
            else
                chosen = own[static_cast<std::size_t>(Draw(m_engine, own.size()))];
            result.push_back(RewindToSectionStart(chosen));
            RemovePhraseRef(own, chosen);
        }
        extras.insert(extras.end(), own.begin(), own.end());
    }
    if (!endingFound) {
        const auto ending =
            std::find_if(extras.begin(), extras.end(), [this](const PhraseRef& r) { return LeadsToEnd(r); });
        if (ending != extras.end())
            result.push_back(RewindToSectionStart(*ending));
    }
    while (!extras.empty() && result.size() <= kMaxRequiredBeforeExtras) {
        const PhraseRef chosen = extras[static_cast<std::size_t>(Draw(m_engine, extras.size()))];
        result.push_back(RewindToSectionStart(chosen));
        RemovePhraseRef(extras, chosen);
    }
    SortPhraseRefs(result);
    UniquePhraseRefs(result);
    return result;
}

void RouteGenerator::SearchRoute() {
    PhraseRefs required = ChooseRequired();
    const PhraseRefs starts = FilterByAttribute(m_pool.phraseRefs, PhraseAttribute::Start);
    if (starts.empty())
        return;
    Route route{{.main = starts[static_cast<std::size_t>(Draw(m_engine, starts.size()))]}};
    ExtendRoute(std::move(route), std::move(required));
}

bool RouteGenerator::ExtendRoute(Route route, PhraseRefs required) {
    for (;;) {
        if (m_searchBudget < 0) {
            --m_searchBudget;
            return false;
        }
        --m_searchBudget;

        const PhraseRef last = route.back().main;
        const PhraseRecord& lastPhrase = last.GetPhrase();
        RemovePhraseRef(required, last);
        if (lastPhrase.Has(PhraseAttribute::End)) {
            // Early on every required phrase must have been visited; the tolerance grows as the budget is spent.
            const std::int32_t bound = kMaxTolerance - m_searchBudget / kBudgetPerTolerance;
            if (bound >= 0 && required.size() > static_cast<std::size_t>(bound))
                return false;
            m_route = std::move(route);
            zel_log_misc(kLogCategory, "RESULT: remain %d, power %d", static_cast<int>(required.size()),
                         m_searchBudget);
            return true;
        }

        const PhraseRef next = m_pool.GetNextPhrase(last);
        if (lastPhrase.Has(PhraseAttribute::BranchPoint)) {
            bool mustBranch = next.IsNull() || lastPhrase.Has(PhraseAttribute::Break) ||
                              std::any_of(route.begin(), route.end(), [&](const RouteStep& step) {
                                  return step.main.phraseIndex == next.phraseIndex;
                              });
            float run = 0.0f;
            for (auto step = route.rbegin(); step != route.rend() && step->main.sourceIndex == last.sourceIndex; ++step)
                run += step->main.GetPhrase().length;
            mustBranch = mustBranch || run >= kLongestRunBeats;
            const bool tryBranch = mustBranch || m_engine.Between(0, kBranchChances - 1) < kBranchChancesTaken;
            if (tryBranch) {
                for (int attempt = 0; attempt < kBranchAttempts; ++attempt)
                    if (BranchRoute(route, required))
                        return true;
                if (mustBranch)
                    return false;
            }
        }
        if (next.IsNull())
            return false;
        route.push_back({.main = next});
    }
}

bool RouteGenerator::BranchRoute(Route route, PhraseRefs required) {
    if (route.size() >= 4)
        std::erase_if(required, [](const PhraseRef& ref) { return IsIntroType(ref.GetPhrase()); });
    const std::int32_t from = route.back().main.sourceIndex;
    PhraseRefs candidates;
    std::copy_if(required.begin(), required.end(), std::back_inserter(candidates),
                 [from](const PhraseRef& ref) { return ref.sourceIndex != from; });
    if (candidates.empty())
        return false;
    const PhraseRef pick = candidates[static_cast<std::size_t>(Draw(m_engine, candidates.size()))];
    RemovePhraseRef(required, pick);
    route.push_back({.main = pick});
    if (AttachesTransitions())
        AttachTransition(route);
    return ExtendRoute(std::move(route), std::move(required));
}

void RouteGenerator::AttachTransition(Route& route) {
    RouteStep& before = route[route.size() - 2];
    const PhraseRef landing = route.back().main;
    const PhraseRef lead = m_pool.GetPreviousPhrase(landing);
    const std::int32_t cost = TransitionCost(before.main, lead);

    PhraseRef fill;
    if (!lead.IsNull() && lead.GetPhrase().Has(PhraseAttribute::LeadFill)) {
        fill = lead;
    } else {
        PhraseRefs fills;
        for (const PhraseRef& ref : m_pool.phraseRefs)
            if (ref.sourceIndex == landing.sourceIndex && ref.GetPhrase().Has(PhraseAttribute::Fill))
                fills.push_back(ref);
        if (!fills.empty())
            fill = fills[static_cast<std::size_t>(Draw(m_engine, fills.size()))];
    }
    if (!lead.IsNull() && cost <= kLargestLeadInCost) {
        before.sub = lead;
        before.flags = static_cast<std::uint32_t>(RouteStepFlags::LeadIn);
        before.fill = fill;
    } else {
        before.fill = fill.IsNull() ? lead : fill;
    }
}

std::int32_t RouteGenerator::TransitionCost(const PhraseRef& from, const PhraseRef& to) const {
    if (to.IsNull())
        return kNoLeadCost;
    if (from.sourceIndex == to.sourceIndex)
        return kForbiddenCost;
    if (LengthsForbidTransition(from, to))
        return kForbiddenCost;
    const PhraseRecord& a = from.GetPhrase();
    const PhraseRecord& b = to.GetPhrase();
    if (a.Has(PhraseAttribute::NoTransition) || b.Has(PhraseAttribute::NoTransition))
        return kForbiddenCost;
    if (b.Has(PhraseAttribute::OpenLanding))
        return kOpenLandingCost;
    std::int32_t cost = kBaseCost;
    const std::size_t beats = std::min(a.beatChords.size(), b.beatChords.size());
    for (std::size_t beat = 0; beat < beats; ++beat) {
        const std::uint32_t bass = a.beatChords[beat].bassTones;
        const int added = std::popcount(bass | b.beatChords[beat].overlayTones) - std::popcount(bass);
        cost += added * kBeatWeights[beat % kBeatWeights.size()];
    }
    return cost;
}

}  // namespace AutoDj::TrackGenerator
