/*
 * Chooses the phrases a route should visit, searches for a route through them and works out the
 * transitions between songs. SearchRoute fills m_search and calls ExtendRoute, which follows links
 * and calls BranchRoute at branch points; that goes through TakeBranch back into ExtendRoute, one
 * level deeper for each change of song. Only an accepted end copies the working route to m_route.
 * The choices draw from m_engine, so the order and number of draws are part of the result for a
 * given engine state.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "generator/track/route_generator.h"
#include "host/zel/log.h"

// The randomised depth-first search of a route: it starts at a start phrase, follows a song's own links, leaves it
// at branch points for a required phrase of another song, and ends at an end phrase. The budget, not the depth,
// bounds the work. Every level works on the one route and the one list of required phrases, and a branch that fails
// puts them back as it found them, so that each level sees what a copy of its own would hold.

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
/// Steps that a route of the search is given room for at once; a longer one grows.
constexpr std::size_t kRouteRoom = 64;

constexpr std::int32_t kNoLeadCost = 400;
// Lies above kLargestLeadInCost, so AttachTransition never makes a lead-in of a forbidden pair.
constexpr std::int32_t kForbiddenCost = 10000;
constexpr std::int32_t kOpenLandingCost = 1;
constexpr std::int32_t kBaseCost = 1;
constexpr std::int32_t kLargestLeadInCost = 9899;
/// What a pitch class that the landing brings in costs on each beat of four.
constexpr std::array<std::int32_t, 4> kBeatWeights = {20, 5, 10, 5};

bool IsIntroType(const PhraseRecord& phrase) {
    return phrase.partType == "Intro" || phrase.partType == "Start";
}

/// The pitch classes of a set of tones. std::popcount is a library call where the build assumes no instruction.
int CountTones(std::uint32_t tones) {
    // Adds bits up in place, first in pairs, then in fours, then in bytes, and the multiplication
    // gathers the four byte sums in the top byte. For binary 1011 the pairs become 01 and 10,
    // which add up to 3.
    tones -= (tones >> 1) & 0x55555555u;
    tones = (tones & 0x33333333u) + ((tones >> 2) & 0x33333333u);
    return static_cast<int>((((tones + (tones >> 4)) & 0x0f0f0f0fu) * 0x01010101u) >> 24);
}

// Gives an index into a list of that size, which must not be empty; every caller tests for that
// first.
std::int32_t Draw(platform::RandomEngine& engine, std::size_t size) {
    return engine.Between(0, static_cast<std::int32_t>(size) - 1);
}

}  // namespace

PhraseRefs RouteGenerator::ChooseRequired() {
    return ChooseRequiredPhrases();
}

// Each walk has its own number, and a phrase counts as seen when its mark equals that number, so
// starting a walk needs no clearing. The marks are shared by all walks of the generator: one walk
// must be finished before the next begins, and two threads must not walk at once.
void RouteGenerator::BeginWalk() const {
    if (m_walkMarks.size() < m_pool.phrases.size())
        m_walkMarks.resize(m_pool.phrases.size());
    // When the counter wraps to 0, old marks could match new numbers, so all are cleared.
    // Numbering goes on from 1 because 0 stands for a phrase never seen.
    if (++m_walkMark == 0) {
        std::fill(m_walkMarks.begin(), m_walkMarks.end(), 0);
        m_walkMark = 1;
    }
}

bool RouteGenerator::FirstVisit(std::int32_t phraseIndex) const {
    std::uint32_t& mark = m_walkMarks[static_cast<std::size_t>(phraseIndex - 1)];
    // Stores the current number and compares the old one in a single step, so a second call for
    // the same phrase in this walk gives false.
    return std::exchange(mark, m_walkMark) != m_walkMark;
}

bool RouteGenerator::LeadsToEnd(const PhraseRef& ref) const {
    BeginWalk();
    // The walk stops at a phrase it has seen, so links that loop without an End give false. End is
    // tested before Break, so a phrase with both still counts as an end.
    for (PhraseRef at = ref; !at.IsNull() && FirstVisit(at.phraseIndex); at = m_pool.GetNextPhrase(at)) {
        if (at.GetPhrase().Has(PhraseAttribute::End))
            return true;
        if (at.GetPhrase().Has(PhraseAttribute::Break))
            return false;
    }
    return false;
}

// Where no section start is found, the result is the last phrase reached before the links ran out
// or came round again. A null reference comes back as it is.
PhraseRef RouteGenerator::RewindToSectionStart(const PhraseRef& ref) const {
    BeginWalk();
    PhraseRef earliest = ref;
    for (PhraseRef at = ref; !at.IsNull() && FirstVisit(at.phraseIndex); at = m_pool.GetPreviousPhrase(at)) {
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

// Takes up to three main phrases at random from each source, makes sure of one that leads to an
// end if there is any, and fills up with extras. What it returns are the section starts of the
// chosen phrases, sorted and without repeats, so it can be shorter than the number of picks.
PhraseRefs RouteGenerator::ChooseRequiredPhrases() {
    const auto sourceCount = static_cast<std::int32_t>(m_pool.sources.size());
    std::vector<PhraseRefs> mains(static_cast<std::size_t>(sourceCount));
    std::size_t mainCount = 0;
    for (const PhraseRef& ref : m_pool.phraseRefs)
        if (ref.GetPhrase().Has(PhraseAttribute::Main)) {
            mains[static_cast<std::size_t>(ref.sourceIndex - 1)].push_back(ref);
            ++mainCount;
        }
    PhraseRefs extras = FilterByAttribute(m_pool.phraseRefs, PhraseAttribute::Optional);
    extras.reserve(extras.size() + mainCount);

    // The ending source is never the last one. With a single source there is none to draw, and the fallback below
    // supplies the ending.
    const std::int32_t endingSource = sourceCount >= 2 ? m_engine.Between(1, sourceCount - 1) - 1 : -1;
    const auto lastLeadingToEnd = [this](const PhraseRefs& refs) {
        const auto found =
            std::find_if(refs.rbegin(), refs.rend(), [this](const PhraseRef& r) { return LeadsToEnd(r); });
        return found != refs.rend() ? *found : PhraseRef{};
    };

    PhraseRefs result;
    result.reserve(static_cast<std::size_t>(kRequiredPerSource * sourceCount) + kMaxRequiredBeforeExtras + 2);
    bool endingFound = false;
    for (std::int32_t source = 0; source < sourceCount; ++source) {
        PhraseRefs& own = mains[static_cast<std::size_t>(source)];
        if (source != endingSource)
            if (const PhraseRef ending = lastLeadingToEnd(own); !ending.IsNull()) {
                // Another source's ending is kept out of its own three picks, but can still be
                // drawn as an extra or serve as the fallback below.
                RemovePhraseRef(own, ending);
                extras.push_back(ending);
            }
        for (std::int32_t pick = 0; pick < kRequiredPerSource && !own.empty(); ++pick) {
            PhraseRef chosen;
            // The ending source spends its first pick on its ending; a null result leaves that
            // pick to the random draw.
            if (pick == 0 && source == endingSource)
                chosen = lastLeadingToEnd(own);
            if (!chosen.IsNull())
                endingFound = true;
            else
                chosen = own[static_cast<std::size_t>(Draw(m_engine, own.size()))];
            // The section start is what becomes required, so that a branch enters the section at
            // its beginning, while the chosen phrase itself leaves the list so as not to be drawn
            // again.
            result.push_back(RewindToSectionStart(chosen));
            RemovePhraseRef(own, chosen);
        }
        extras.insert(extras.end(), own.begin(), own.end());
    }
    // Reached when there is no ending source or it has no main phrase that leads to an end. The
    // ending found stays in extras and may be drawn again; the removal of repeats at the end deals
    // with that.
    if (!endingFound) {
        const auto ending =
            std::find_if(extras.begin(), extras.end(), [this](const PhraseRef& r) { return LeadsToEnd(r); });
        if (ending != extras.end())
            result.push_back(RewindToSectionStart(*ending));
    }
    // The test comes before the push, so filling stops at 15 entries: 6 picks from two sources
    // leave room for 9 extras. A list that is already longer gets none.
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
    if (!starts.empty()) {
        // The start is drawn after the required phrases, and swapping the two would change the
        // route that the same engine state gives.
        PrepareSearch(std::move(required), starts[static_cast<std::size_t>(Draw(m_engine, starts.size()))]);
        ExtendRoute();
    }
    // Frees the working lists; an accepted route has been copied to m_route by now.
    m_search = {};
}

// Sets up the counters and the lookup table that Visit and ForgetVisits then keep in step. Phrase
// indexes start at 1 and are stored less one, while source indexes are used as they are, hence the
// extra element in remainingBySource.
void RouteGenerator::PrepareSearch(PhraseRefs required, const PhraseRef& start) {
    m_search.route.reserve(kRouteRoom);
    m_search.route.assign(1, {.main = start});
    m_search.required = std::move(required);
    m_search.intro.clear();
    m_search.intro.reserve(m_search.required.size());
    m_search.trail.reserve(m_search.required.size());
    m_search.slots.assign(m_pool.phrases.size(), SearchState::kNoSlot);
    m_search.remainingBySource.assign(m_pool.sources.size() + 1, 0);
    for (std::size_t i = 0; i < m_search.required.size(); ++i) {
        const PhraseRef& ref = m_search.required[i];
        m_search.intro.push_back(IsIntroType(ref.GetPhrase()));
        std::int32_t& slot = m_search.slots[static_cast<std::size_t>(ref.phraseIndex - 1)];
        // With phrases 5 and 9 required, slots[4] holds 0 and slots[8] holds 1; a second entry for
        // phrase 9 would turn slots[8] into kSeveralSlots.
        slot = slot == SearchState::kNoSlot ? static_cast<std::int32_t>(i) : SearchState::kSeveralSlots;
        ++m_search.remainingBySource[static_cast<std::size_t>(ref.sourceIndex)];
    }
    m_search.visited.assign(m_search.required.size(), 0);
    m_search.trail.clear();
    m_search.remaining = m_search.required.size();
    m_search.remainingIntros = static_cast<std::size_t>(std::count(m_search.intro.begin(), m_search.intro.end(), 1));
}

// The entry must not be visited yet, or the counters would fall twice for it. Whatever is counted
// down here has to be counted up again in ForgetVisits.
void RouteGenerator::Visit(std::size_t required) {
    m_search.visited[required] = 1;
    m_search.trail.push_back(required);
    --m_search.remaining;
    --m_search.remainingBySource[static_cast<std::size_t>(m_search.required[required].sourceIndex)];
    if (m_search.intro[required] != 0)
        --m_search.remainingIntros;
}

void RouteGenerator::VisitRequired(const PhraseRef& ref) {
    // A step's phrase is most often no required phrase or one of them, which the table names without a look at
    // the list.
    const auto index = static_cast<std::size_t>(ref.phraseIndex - 1);
    // An index outside the table falls back to the scan of the whole list; phrase index 0 does so
    // too, as 0 less one becomes a huge unsigned value.
    const std::int32_t slot = index < m_search.slots.size() ? m_search.slots[index] : SearchState::kSeveralSlots;
    if (slot == SearchState::kNoSlot)
        return;
    if (slot >= 0) {
        const auto only = static_cast<std::size_t>(slot);
        // The slot matches by phrase index alone, so the whole reference is still compared.
        if (m_search.visited[only] == 0 && m_search.required[only] == ref)
            Visit(only);
        return;
    }
    for (std::size_t i = 0; i < m_search.required.size(); ++i)
        if (m_search.visited[i] == 0 && m_search.required[i] == ref)
            Visit(i);
}

void RouteGenerator::VisitRequiredIntros() {
    // The count of intros left ends the loop early, and once all are visited the call costs
    // nothing.
    for (std::size_t i = 0; m_search.remainingIntros > 0 && i < m_search.required.size(); ++i)
        if (m_search.visited[i] == 0 && m_search.intro[i] != 0)
            Visit(i);
}

// Undoes Visit entry by entry down to the mark, which a caller takes from the trail's length
// before it branches.
void RouteGenerator::ForgetVisits(std::size_t mark) {
    for (; m_search.trail.size() > mark; m_search.trail.pop_back()) {
        m_search.visited[m_search.trail.back()] = 0;
        ++m_search.remaining;
        ++m_search.remainingBySource[static_cast<std::size_t>(m_search.required[m_search.trail.back()].sourceIndex)];
        if (m_search.intro[m_search.trail.back()] != 0)
            ++m_search.remainingIntros;
    }
}

// Needs no scan: with 7 phrases left, 3 of them from this source, 4 remain, and FindCandidate
// takes a pick from 0 to 3.
std::size_t RouteGenerator::CountCandidates(std::int32_t source) const {
    return m_search.remaining - m_search.remainingBySource[static_cast<std::size_t>(source)];
}

PhraseRef RouteGenerator::FindCandidate(std::int32_t source, std::size_t pick) const {
    // pick is counted down only for entries that pass the first two tests, so their order in the
    // condition matters. These tests must match what CountCandidates counts, or a pick could run
    // past the last candidate.
    for (std::size_t i = 0; i < m_search.required.size(); ++i)
        if (m_search.visited[i] == 0 && m_search.required[i].sourceIndex != source && pick-- == 0)
            return m_search.required[i];
    return {};
}

bool RouteGenerator::ExtendRoute() {
    Route& route = m_search.route;
    for (;;) {
        // Each step of the route costs one unit, and a failed branch gives none back. Once the
        // budget is below zero every level fails on entry, so the recursion unwinds quickly. This
        // is also what stops links that loop without passing a branch point.
        if (m_searchBudget < 0) {
            --m_searchBudget;
            return false;
        }
        --m_searchBudget;

        const PhraseRef last = route.back().main;
        const PhraseRecord& lastPhrase = last.GetPhrase();
        VisitRequired(last);
        if (lastPhrase.Has(PhraseAttribute::End)) {
            // Early on every required phrase must have been visited; the tolerance grows as the budget is spent.
            const std::int32_t bound = kMaxTolerance - m_searchBudget / kBudgetPerTolerance;
            if (bound >= 0 && m_search.remaining > static_cast<std::size_t>(bound))
                return false;
            m_route = route;
            zel_log_misc(kLogCategory, "RESULT: remain %d, power %d", static_cast<int>(m_search.remaining),
                         m_searchBudget);
            return true;
        }

        const PhraseRef next = m_pool.GetNextPhrase(last);
        if (lastPhrase.Has(PhraseAttribute::BranchPoint)) {
            // The song has to be left where its links end, at a Break, or where the next phrase is
            // already on the route. The null test comes first, so the comparison only sees a real
            // phrase.
            bool mustBranch = next.IsNull() || lastPhrase.Has(PhraseAttribute::Break) ||
                              std::any_of(route.begin(), route.end(), [&](const RouteStep& step) {
                                  return step.main.phraseIndex == next.phraseIndex;
                              });
            float run = 0.0f;
            // Adds up the unbroken stretch of the current song from the end of the route; phrases
            // of length 32, 32 and 16 reach the limit of 80 and force a branch.
            for (auto step = route.rbegin(); step != route.rend() && step->main.sourceIndex == last.sourceIndex; ++step)
                run += step->main.GetPhrase().length;
            mustBranch = mustBranch || run >= kLongestRunBeats;
            // A forced branch makes no draw. Otherwise 70 of the 100 values from 0 to 99 lead to
            // an attempt.
            const bool tryBranch = mustBranch || m_engine.Between(0, kBranchChances - 1) < kBranchChancesTaken;
            if (tryBranch) {
                for (int attempt = 0; attempt < kBranchAttempts; ++attempt)
                    if (BranchRoute())
                        return true;
                // After three failures a forced branch gives up and hands the failure to the level
                // above, while an optional one goes on with the song's next phrase.
                if (mustBranch)
                    return false;
            }
        }
        if (next.IsNull())
            return false;
        route.push_back({.main = next});
    }
}

bool RouteGenerator::BranchRoute() {
    Route& route = m_search.route;
    const std::size_t length = route.size();
    // AttachTransition writes into this step when a branch leaves it, so cutting the route back to
    // its length is not enough and the step itself is put back too. The engine and the budget are
    // not restored, which lets a repeated attempt pick another phrase.
    const RouteStep departure = route.back();
    const std::size_t visits = m_search.trail.size();
    if (TakeBranch())
        return true;
    route.resize(length);
    route.back() = departure;
    ForgetVisits(visits);
    return false;
}

bool RouteGenerator::TakeBranch() {
    Route& route = m_search.route;
    // Has to come before the candidates are counted, so that intros are no longer among them.
    if (route.size() >= 4)
        VisitRequiredIntros();
    const std::int32_t from = route.back().main.sourceIndex;
    const std::size_t candidates = CountCandidates(from);
    if (candidates == 0)
        return false;
    const PhraseRef pick = FindCandidate(from, static_cast<std::size_t>(Draw(m_engine, candidates)));
    VisitRequired(pick);
    // The picked phrase must be on the route before AttachTransition, which works on the last two
    // steps.
    route.push_back({.main = pick});
    if (AttachesTransitions())
        AttachTransition(route);
    return ExtendRoute();
}

const PhraseRefs& RouteGenerator::FillsOf(std::int32_t sourceIndex) {
    static const PhraseRefs kNone;
    // Lists only the sources that have none yet: with 2 listed and 3 in the pool, only the third
    // is gathered. Earlier lists are kept, which relies on the phrases of a listed source staying
    // the same. The reference returned holds until a later call adds sources.
    if (m_fills.size() < m_pool.sources.size()) {
        const std::size_t listed = m_fills.size();
        m_fills.resize(m_pool.sources.size());
        // Counting first lets each list reserve its exact size.
        std::vector<std::size_t> counts(m_fills.size());
        for (const PhraseRef& ref : m_pool.phraseRefs)
            if (static_cast<std::size_t>(ref.sourceIndex) > listed && ref.GetPhrase().Has(PhraseAttribute::Fill))
                ++counts[static_cast<std::size_t>(ref.sourceIndex - 1)];
        for (std::size_t source = listed; source < m_fills.size(); ++source)
            m_fills[source].reserve(counts[source]);
        for (const PhraseRef& ref : m_pool.phraseRefs)
            if (static_cast<std::size_t>(ref.sourceIndex) > listed && ref.GetPhrase().Has(PhraseAttribute::Fill))
                m_fills[static_cast<std::size_t>(ref.sourceIndex - 1)].push_back(ref);
    }
    return sourceIndex >= 1 && static_cast<std::size_t>(sourceIndex) <= m_fills.size()
               ? m_fills[static_cast<std::size_t>(sourceIndex - 1)]
               : kNone;
}

// Needs at least two steps. It records the transition on the step being left, using the phrase
// that comes before the landing in the landing's own song.
void RouteGenerator::AttachTransition(Route& route) {
    RouteStep& before = route[route.size() - 2];
    const PhraseRef landing = route.back().main;
    const PhraseRef lead = m_pool.GetPreviousPhrase(landing);
    const std::int32_t cost = TransitionCost(before.main, lead);

    PhraseRef fill;
    // A lead marked as a fill serves as the fill itself, and no draw is made; otherwise one of the
    // landing song's fills is drawn, if it has any.
    if (!lead.IsNull() && lead.GetPhrase().Has(PhraseAttribute::LeadFill)) {
        fill = lead;
    } else {
        const PhraseRefs& fills = FillsOf(landing.sourceIndex);
        if (!fills.empty())
            fill = fills[static_cast<std::size_t>(Draw(m_engine, fills.size()))];
    }
    // A missing lead costs 400, which is within the limit, so it has to be ruled out by its own
    // test.
    if (!lead.IsNull() && cost <= kLargestLeadInCost) {
        before.sub = lead;
        before.flags = static_cast<std::uint32_t>(RouteStepFlags::LeadIn);
        before.fill = fill;
    } else {
        // Without a lead-in the lead can still stand in as the fill; with neither, the fill stays
        // null.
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
    // Comes after the forbidding tests, so an open landing does not lift a NoTransition mark.
    if (b.Has(PhraseAttribute::OpenLanding))
        return kOpenLandingCost;
    std::int32_t cost = kBaseCost;
    const std::size_t beats = std::min(a.beatChords.size(), b.beatChords.size());
    // Only tones that the landing adds to the bass cost anything. With bass tones 0x91 and overlay
    // tones 0x85 one tone is new; on the first two beats that costs 20 and 5, so with the base
    // cost the total is 26. Beats beyond the shorter list are not counted.
    for (std::size_t beat = 0; beat < beats; ++beat) {
        const std::uint32_t bass = a.beatChords[beat].bassTones;
        const int added = CountTones(bass | b.beatChords[beat].overlayTones) - CountTones(bass);
        cost += added * kBeatWeights[beat % kBeatWeights.size()];
    }
    return cost;
}

}  // namespace AutoDj::TrackGenerator
