/*
 * Runs TrackGeneratorVer4 and a reference search over the same random songs and demands the same
 * outcome, route and log line. MakeSongs builds the songs, the generator searches them first, and
 * CopyingSearch then repeats the search from the generator's pool and seed. The two agree only if
 * they draw random numbers in the same order, so a draw added, dropped or moved on one side makes
 * the routes part.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "generator/track/position_provider.h"
#include "generator/track/track_generator_ver4.h"
#include "platform/math/random.h"
#include "tests/source/generator/made_sources.h"
#include "tests/support/sandbox.h"

// The route search shares one route and one list of required phrases between its levels. Here it is held against
// the plain form of the search, in which every level works on copies of its own, over songs made at random.

namespace AutoDj::TrackGenerator {
namespace {

// Serves one Search per object, since the engine, the budget and the result carry on from call to
// call. It borrows the generator and its pool, so the generator must outlive it and must already
// have generated.
class CopyingSearch {
public:
    CopyingSearch(const TrackGeneratorVer4& generator, std::uint32_t seed, bool exclusiveMainPhrase)
        : m_generator(generator), m_pool(generator.GetPool()), m_engine(seed), m_exclusive(exclusiveMainPhrase) {}

    /// The route found, or nothing.
    Route Search() {
        // The required phrases are drawn before the start phrase; swapping the two would shift
        // every later draw.
        PhraseRefs required = ChooseRequired();
        const PhraseRefs starts = FilterByAttribute(m_pool.phraseRefs, PhraseAttribute::Start);
        if (!starts.empty())
            Extend({{.main = starts[Draw(starts.size())]}}, required);
        return m_found;
    }

    std::string ResultLine() const { return m_resultLine; }

private:
    static bool Has(const PhraseRef& ref, PhraseAttribute bit) { return ref.GetPhrase().Has(bit); }

    // An index from 0 to size - 1. The size must be at least 1, so callers test for an empty list
    // first.
    std::size_t Draw(std::size_t size) {
        return static_cast<std::size_t>(m_engine.Between(0, static_cast<std::int32_t>(size) - 1));
    }

    // Follows the next links from the phrase itself until an End. End is tested before Break, so a
    // phrase with both counts as leading to the end. The set of seen indices stops the walk on
    // cyclic links.
    bool LeadsToEnd(const PhraseRef& ref) const {
        std::set<std::int32_t> seen;
        for (PhraseRef at = ref; !at.IsNull() && seen.insert(at.phraseIndex).second; at = m_pool.GetNextPhrase(at)) {
            if (Has(at, PhraseAttribute::End))
                return true;
            if (Has(at, PhraseAttribute::Break))
                return false;
        }
        return false;
    }

    // Walks back to the nearest SectionStart, so that a required phrase is entered from the head
    // of its section. If there is none, the result is the last phrase reached before the links run
    // out or repeat.
    PhraseRef Rewind(const PhraseRef& ref) const {
        std::set<std::int32_t> seen;
        PhraseRef earliest = ref;
        for (PhraseRef at = ref; !at.IsNull() && seen.insert(at.phraseIndex).second;
             at = m_pool.GetPreviousPhrase(at)) {
            earliest = at;
            if (Has(at, PhraseAttribute::SectionStart))
                return at;
        }
        return earliest;
    }

    PhraseRef LastLeadingToEnd(const PhraseRefs& refs) const {
        for (auto at = refs.rbegin(); at != refs.rend(); ++at)
            if (LeadsToEnd(*at))
                return *at;
        return {};
    }

    // Gathers up to three main phrases a song, tops the list up from the extras, then sorts it and
    // removes duplicates. The order of the result matters, because Branch draws from it by index.
    PhraseRefs ChooseRequired() {
        const std::size_t n = m_pool.sources.size();
        std::vector<PhraseRefs> mains(n);
        for (const PhraseRef& ref : m_pool.phraseRefs)
            if (Has(ref, PhraseAttribute::Main))
                mains[static_cast<std::size_t>(ref.sourceIndex - 1)].push_back(ref);
        PhraseRefs extras = FilterByAttribute(m_pool.phraseRefs, PhraseAttribute::Optional);
        // The song meant to end the track, as an index from 0. With four songs the draw gives 0 to
        // 2, so the last song is not chosen; a single song gives -1, which matches none.
        const std::int32_t ending = n >= 2 ? m_engine.Between(1, static_cast<std::int32_t>(n) - 1) - 1 : -1;
        PhraseRefs result;
        bool endingFound = false;
        for (std::size_t j = 0; j < n; ++j) {
            PhraseRefs& own = mains[j];
            // Other songs give up their last main phrase that leads to an end. It goes to the
            // extras and can still come back from there.
            if (static_cast<std::int32_t>(j) != ending)
                if (const PhraseRef last = LastLeadingToEnd(own); !last.IsNull()) {
                    RemovePhraseRef(own, last);
                    extras.push_back(last);
                }
            // In the ending song the first pick is fixed and uses no draw, unless no main phrase
            // there leads to an end.
            for (int pick = 0; pick < 3 && !own.empty(); ++pick) {
                PhraseRef chosen;
                if (pick == 0 && static_cast<std::int32_t>(j) == ending)
                    chosen = LastLeadingToEnd(own);
                if (!chosen.IsNull())
                    endingFound = true;
                else
                    chosen = own[Draw(own.size())];
                // The head of the section is required, but the chosen phrase is what leaves the
                // list. Two picks from one section can therefore add the same head twice, which
                // the last step removes.
                result.push_back(Rewind(chosen));
                RemovePhraseRef(own, chosen);
            }
            extras.insert(extras.end(), own.begin(), own.end());
        }
        // With a single song this is the usual way to get an ending. The phrase stays among the
        // extras and may be drawn again below.
        if (!endingFound)
            for (const PhraseRef& ref : extras)
                if (LeadsToEnd(ref)) {
                    result.push_back(Rewind(ref));
                    break;
                }
        // Stops at 15 entries, counted before duplicates go. Six songs with three picks each
        // already give 18 and take no extras.
        while (!extras.empty() && result.size() <= 14) {
            const PhraseRef chosen = extras[Draw(extras.size())];
            result.push_back(Rewind(chosen));
            RemovePhraseRef(extras, chosen);
        }
        SortPhraseRefs(result);
        UniquePhraseRefs(result);
        return result;
    }

    // Both lists come by value, so a failed branch leaves the caller's lists as they were. The
    // budget is shared by all levels and is not given back; once it is below zero every level
    // fails.
    bool Extend(Route route, PhraseRefs required) {
        for (;;) {
            if (m_budget < 0) {
                --m_budget;
                return false;
            }
            --m_budget;
            const PhraseRef last = route.back().main;
            RemovePhraseRef(required, last);
            if (Has(last, PhraseAttribute::End)) {
                // While the budget is 2200 or more the bound is negative and any number of
                // required phrases may remain. At 2199 none may, at 1000 up to 5, and below 200 up
                // to 10.
                const std::int32_t bound = 10 - m_budget / 200;
                if (bound >= 0 && required.size() > static_cast<std::size_t>(bound))
                    return false;
                m_found = route;
                m_resultLine =
                    "RESULT: remain " + std::to_string(required.size()) + ", power " + std::to_string(m_budget);
                return true;
            }
            const PhraseRef next = m_pool.GetNextPhrase(last);
            if (Has(last, PhraseAttribute::BranchPoint)) {
                // Leaving the song is forced where there is no next phrase, at a Break, where the
                // next phrase is already on the route, or after 80 beats in one song, such as five
                // phrases of 16.
                bool mustBranch = next.IsNull() || Has(last, PhraseAttribute::Break);
                for (const RouteStep& step : route)
                    mustBranch = mustBranch || (!next.IsNull() && step.main.phraseIndex == next.phraseIndex);
                float run = 0.0f;
                for (auto step = route.rbegin(); step != route.rend() && step->main.sourceIndex == last.sourceIndex;
                     ++step)
                    run += step->main.GetPhrase().length;
                mustBranch = mustBranch || run >= 80.0f;
                // The draw happens only when the branch is not forced. Testing it first would use
                // up an extra random number.
                if (mustBranch || m_engine.Between(0, 99) < 70) {
                    // Each attempt starts from the same lists and differs by its draws. If all
                    // three fail, an unforced branch goes on to the next phrase instead.
                    for (int attempt = 0; attempt < 3; ++attempt)
                        if (Branch(route, required))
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

    bool Branch(Route route, PhraseRefs required) {
        // From the fourth step on, openings are no longer required. They are dropped from this
        // copy, so deeper levels do not see them either.
        if (route.size() >= 4)
            std::erase_if(required, [](const PhraseRef& r) {
                return r.GetPhrase().partType == "Intro" || r.GetPhrase().partType == "Start";
            });
        PhraseRefs candidates;
        for (const PhraseRef& ref : required)
            if (ref.sourceIndex != route.back().main.sourceIndex)
                candidates.push_back(ref);
        if (candidates.empty())
            return false;
        const PhraseRef pick = candidates[Draw(candidates.size())];
        RemovePhraseRef(required, pick);
        route.push_back({.main = pick});
        if (!m_exclusive)
            Attach(route);
        return Extend(route, required);
    }

    // Dresses the step being left, not the one just added: the phrase before the landing can play
    // under it, and a fill leads over. The route needs at least two steps.
    void Attach(Route& route) {
        RouteStep& before = route[route.size() - 2];
        const PhraseRef landing = route.back().main;
        const PhraseRef lead = m_pool.GetPreviousPhrase(landing);
        const std::int32_t cost = Cost(before.main, lead);
        PhraseRef fill;
        // A lead that is its own fill costs no draw. Otherwise the fill is drawn even when the
        // lead is refused below.
        if (!lead.IsNull() && Has(lead, PhraseAttribute::LeadFill)) {
            fill = lead;
        } else {
            PhraseRefs fills;
            for (const PhraseRef& ref : m_pool.phraseRefs)
                if (ref.sourceIndex == landing.sourceIndex && Has(ref, PhraseAttribute::Fill))
                    fills.push_back(ref);
            if (!fills.empty())
                fill = fills[Draw(fills.size())];
        }
        // Only the refusals of 10000 fail this test here: 16 beats with 12 new tones on each cost
        // at most 1 + 4 x 12 x 40 = 1921.
        if (!lead.IsNull() && cost <= 9899) {
            before.sub = lead;
            before.flags = 1;
            before.fill = fill;
        } else {
            before.fill = fill.IsNull() ? lead : fill;
        }
    }

    std::int32_t Cost(const PhraseRef& from, const PhraseRef& to) const {
        if (to.IsNull())
            return 400;
        if (from.sourceIndex == to.sourceIndex)
            return 10000;
        const float a = m_generator.GetQuarterLength(from);
        const float b = m_generator.GetQuarterLength(to);
        if (std::fabs(a - b) > 1.1920929e-07f * std::max({1.0f, std::fabs(a), std::fabs(b)}))
            return 10000;
        const auto changes = [](const PhraseRef& r) {
            const PhraseRecord& p = r.GetPhrase();
            return TrackPositionProvider::HasTempoChange(r.GetTempoMap(), p.start, p.start + p.length);
        };
        if (changes(from) || changes(to))
            return 10000;
        if (Has(from, PhraseAttribute::NoTransition) || Has(to, PhraseAttribute::NoTransition))
            return 10000;
        // Comes after the refusals, so an open landing does not excuse a different tempo or a
        // NoTransition flag.
        if (Has(to, PhraseAttribute::OpenLanding))
            return 1;
        constexpr std::array<std::int32_t, 4> kWeights = {20, 5, 10, 5};
        std::int32_t cost = 1;
        const auto& x = from.GetPhrase().beatChords;
        const auto& y = to.GetPhrase().beatChords;
        // Counts the overlay tones that the bass lacks, weighted by place in a group of four
        // beats. Bass {0, 4, 7} under overlay {7, 11, 2} has two new tones, which add 40 on the
        // first beat and 10 on the second.
        for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i)
            cost +=
                (std::popcount(x[i].bassTones | y[i].overlayTones) - std::popcount(x[i].bassTones)) * kWeights[i % 4];
        return cost;
    }

    const TrackGeneratorVer4& m_generator;
    const PhrasePool& m_pool;
    platform::RandomEngine m_engine;
    bool m_exclusive;
    std::int32_t m_budget = 10000;
    Route m_found;
    std::string m_resultLine;
};

/// Songs whose phrases carry every flag that the search reads, with links that mostly run in order.
std::vector<SourceMusic> MakeSongs(std::mt19937& random) {
    using enum PhraseAttribute;
    constexpr std::array kBits = {Main,  LeadFill, NoTransition, Fill,        SectionStart, BranchPoint,
                                  Break, Start,    End,          OpenLanding, Optional};
    // Percentages matched to kBits by position, so the two arrays must stay the same length and
    // order.
    constexpr std::array kChances = {50, 15, 10, 20, 40, 45, 10, 20, 8, 15, 20};
    constexpr std::array<const char*, 4> kTypes = {"Intro", "Start", "Verse", "Chorus"};
    const auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    std::vector<SourceMusic> songs(1 + random() % 6);
    for (std::size_t s = 0; s < songs.size(); ++s) {
        SourceMusic& song = songs[s];
        const std::string name(1, static_cast<char>('a' + s));
        song = test::MakeSong(name, 100.0f + static_cast<float>(random() % 60), {});
        // Measure 9 is beat 32 in 4/4.
        if (chance(25))
            song.tempos.push_back({9.0f, 150.0f, 4, 4});
        const std::size_t count = 3 + random() % 20;
        // Two digits keep the names in phrase order, with a02 before a10; there are at most 22
        // phrases.
        const auto phraseName = [&name](std::size_t i) {
            char text[8];
            std::snprintf(text, sizeof(text), "%02zu", i);
            return name + text;
        };
        float start = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            PhraseRecord phrase;
            phrase.name = phraseName(i);
            phrase.start = start;
            phrase.length = chance(80) ? 16.0f : 8.0f;
            start += phrase.length;
            phrase.partType = kTypes[random() % kTypes.size()];
            for (std::size_t b = 0; b < kBits.size(); ++b)
                if (chance(kChances[b]))
                    phrase.attributes |= static_cast<std::uint16_t>(kBits[b]);
            // One link in ten may point anywhere, even back or to the phrase itself, which gives
            // the search loops to survive. Previous links are drawn separately, so the two
            // directions need not agree.
            if (i + 1 < count && chance(90))
                phrase.linkNext = phraseName(chance(90) ? i + 1 : random() % count);
            if (i > 0 && chance(85))
                phrase.linkPrevious = phraseName(i - 1);
            phrase.beatChords.resize(static_cast<std::size_t>(phrase.length));
            for (BeatChord& chord : phrase.beatChords) {
                chord.bassTones = static_cast<std::uint32_t>(random()) & 0xfffu;
                chord.overlayTones = static_cast<std::uint32_t>(random()) & 0xfffu;
            }
            song.phrases[phrase.name] = phrase;
        }
    }
    return songs;
}

TEST(RouteSearch, FindsTheRouteOfASearchThatCopiesAtEachLevel) {
    constexpr int kRuns = 2000;
    // A fixed seed gives the same songs on each execution of the test.
    std::mt19937 random(7);
    int found = 0;
    for (int run = 0; run < kRuns; ++run) {
        const std::vector<SourceMusic> songs = MakeSongs(random);
        const bool exclusive = run % 5 == 0;
        const test::LogCapture log;
        TrackGeneratorVer4 generator(exclusive ? R"({"exclusiveMainPhrase":true})" : "", 0);
        const bool generated = generator.Generate(songs);
        // The seed is read after Generate, which has settled it by then.
        CopyingSearch copying(generator, generator.GetSeed(), exclusive);
        const Route expected = copying.Search();
        const std::string where = "run " + std::to_string(run) + ", seed " + std::to_string(generator.GetSeed());
        ASSERT_EQ(generated, !expected.empty()) << where;
        if (!generated)
            continue;
        ++found;
        ASSERT_EQ(generator.GetRoute(), expected) << where;
        // The line holds the budget left, so it also shows that both searches visited equally many
        // phrases, dead ends included.
        EXPECT_TRUE(log.Contains(copying.ResultLine())) << where << ": " << copying.ResultLine();
    }
    // Guards against a test that passes because hardly any songs have a route: more than 200 of
    // the 2000 runs must find one.
    EXPECT_GT(found, kRuns / 10);
}

}  // namespace
}  // namespace AutoDj::TrackGenerator
