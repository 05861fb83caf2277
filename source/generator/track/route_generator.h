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
    bool ExtendRoute(Route route, PhraseRefs required);
    bool BranchRoute(Route route, PhraseRefs required);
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
    PhraseRef ReadHandmadePhrase(const JsonValue& music, const JsonValue& value, bool& failed) const;

    bool m_withTempoMaps;
};

}  // namespace AutoDj::TrackGenerator
