#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generator/track/track_generator.h"
#include "platform/json.h"
#include "platform/math/random.h"

namespace AutoDj::TrackGenerator {

/// What both generators share beyond the pool: the randomised route search with backtracking, the handmade route
/// JSON, phrase chains and create params. A version supplies its lay-out, its options and its transition test.
class RouteGenerator : public ManualTrackGenerator {
public:
    bool Generate(const std::vector<SourceMusic>& sources) override;
    const Utility::Collection<WaveEvent>& GetWaveEvents() const override { return m_waveEvents; }
    const std::vector<ChartCue>& GetChartCues() const override { return m_chartCues; }
    const std::vector<ChartSection>& GetChartSections() const override { return m_chartSections; }
    std::uint32_t GetSeed() const override { return m_seed; }
    float GetEndBeat() const override;
    std::string GetCreateParams() const override { return m_createParams; }
    std::vector<PhraseChain> ListPhraseChains(const std::vector<SourceMusic>& sources) override;
    void ClearRoute() override;
    void AppendChains(const std::vector<PhraseChain>& chains) override;
    void AppendChain(const PhraseChain& chain) override;
    bool LoadCreateParams(std::string_view text) override;

    const Route& GetRoute() const { return m_route; }
    /// Puts back a route and create params saved before, exactly as they were.
    void RestoreRoute(Route route, std::string createParams);

    /// The route as JSON that names phrases by their source's and their own name; empty for a version but 1.
    std::string WriteHandmadeRoute(std::int32_t version, const Route& route) const;
    /// Empty when the text is unreadable or names a phrase that the pool lacks.
    Route ReadHandmadeRoute(std::string_view text) const;

protected:
    static constexpr std::int32_t kSearchBudget = 10000;
    static constexpr std::int32_t kHandmadeVersion = 1;

    RouteGenerator(std::string_view params, std::int32_t handmade, bool withTempoMaps);

    /// Rebuilds every output from the route.
    virtual void LayOutRoute() = 0;
    /// The version's keys of the create params, "seed" and "handmade" apart.
    virtual void WriteOptions(JsonValue::Object& params, bool fromSearch) const = 0;
    /// Reads what `Generate` takes of the parameters before the handmade route.
    virtual void ReadGenerateOptions(const JsonValue& params);
    /// Whether a transition is attached when the route leaves a source.
    virtual bool AttachesTransitions() const = 0;
    /// True when the lengths of two phrases forbid a transition between them.
    virtual bool LengthsForbidTransition(const PhraseRef& from, const PhraseRef& to) const = 0;
    /// The phrases that the search tries to visit.
    virtual PhraseRefs ChooseRequired();

    void SearchRoute();
    PhraseRefs ChooseRequiredPhrases();
    /// Follows the search's route to an end, branching where it may; false, with the route and the required
    /// phrases left to the caller to put back, when no end is accepted.
    bool ExtendRoute();
    /// Leaves the route's source for a required phrase of another; false, with the route and the required phrases
    /// as they were, when no branch leads to an accepted end.
    bool BranchRoute();
    void AttachTransition(Route& route);
    std::int32_t TransitionCost(const PhraseRef& from, const PhraseRef& to) const;
    bool LeadsToEnd(const PhraseRef& ref) const;
    PhraseRef RewindToSectionStart(const PhraseRef& ref) const;
    /// Rewinds each and drops repeats.
    PhraseRefs RewindAll(PhraseRefs refs) const;

    void WriteCreateParams(bool fromSearch);
    /// The route of a "handmade" member, or none.
    Route ReadHandmadeMember(const JsonValue& params) const;

    std::string m_params;
    JsonValue m_paramValues;  ///< `m_params` read, once for the generator and its version.
    std::string m_createParams;
    std::int32_t m_handmade = 0;
    std::uint32_t m_seed = 0;
    platform::RandomEngine m_engine;
    std::int32_t m_searchBudget = 0;
    Route m_route;
    Utility::Collection<WaveEvent> m_waveEvents;
    std::vector<ChartCue> m_chartCues;
    std::vector<ChartSection> m_chartSections;

private:
    /// What every level of the search shares. A branch that fails puts back what it changed, so that no level
    /// copies the route or the required phrases.
    struct SearchState {
        static constexpr std::int32_t kNoSlot = -1;
        static constexpr std::int32_t kSeveralSlots = -2;

        Route route;
        PhraseRefs required;      ///< As chosen, in order.
        std::vector<char> intro;  ///< Of each required phrase: typed as an intro.
        std::vector<char> visited;
        /// By phrase index less one: the place in `required` of its one entry with that phrase, kNoSlot when it has
        /// none and kSeveralSlots when it has more than one.
        std::vector<std::int32_t> slots;
        /// The required phrases as they were visited, for a branch that fails to unmark its own.
        std::vector<std::size_t> trail;
        std::size_t remaining = 0;  ///< Required phrases not yet visited.
        std::size_t remainingIntros = 0;
        std::vector<std::size_t> remainingBySource;  ///< By source index.
    };

    bool TakeBranch();
    void PrepareSearch(PhraseRefs required, const PhraseRef& start);
    /// Marks every required phrase equal to `ref` as visited.
    void VisitRequired(const PhraseRef& ref);
    /// The same for every one typed as an intro: past the route's fourth step none is sought any more.
    void VisitRequiredIntros();
    void Visit(std::size_t required);
    /// Unmarks the visits made since the trail was `mark` long.
    void ForgetVisits(std::size_t mark);
    /// The required phrases not visited whose source is not `source`, and the `pick`-th of them.
    std::size_t CountCandidates(std::int32_t source) const;
    PhraseRef FindCandidate(std::int32_t source, std::size_t pick) const;
    /// The source's fill phrases in pool order.
    const PhraseRefs& FillsOf(std::int32_t sourceIndex);
    /// Starts a walk over the phrases' links: `FirstVisit` is then true once for each phrase.
    void BeginWalk() const;
    bool FirstVisit(std::int32_t phraseIndex) const;

    PhraseRef ReadHandmadePhrase(const JsonValue& music, const JsonValue& value, bool& failed) const;

    bool m_withTempoMaps;
    SearchState m_search;
    std::vector<PhraseRefs> m_fills;  ///< By source index less one.
    mutable std::vector<std::uint32_t> m_walkMarks;
    mutable std::uint32_t m_walkMark = 0;
};

}  // namespace AutoDj::TrackGenerator
