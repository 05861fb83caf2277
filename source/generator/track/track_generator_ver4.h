#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generator/track/track_generator.h"
#include "platform/math/random.h"

namespace AutoDj::TrackGenerator {

/// The default generator. Its route comes from a randomised search, from a handmade route in its parameters, or
/// from phrase chains that a caller appends; tempos of different sources meet by octave folding, ramps or a fixed
/// track tempo.
class TrackGeneratorVer4 final : public ManualTrackGenerator {
public:
    /// Parameters: "fixedBpm", "exclusiveMainPhrase", "enableCutPostMargin", "seed", "handmade".
    TrackGeneratorVer4(std::string_view params, std::int32_t handmade);

    bool Generate(const std::vector<SourceMusic>& sources) override;
    const Utility::Collection<WaveEvent>& GetWaveEvents() const override { return m_waveEvents; }
    const std::vector<ChartCue>& GetChartCues() const override { return m_chartCues; }
    const std::vector<ChartSection>& GetChartSections() const override { return m_chartSections; }
    std::shared_ptr<const TrackPositionProvider> GetPositionProvider() const override { return m_positionProvider; }
    std::uint32_t GetSeed() const override { return m_seed; }
    float GetStartBpm() const override;
    float GetEndBeat() const override;
    float GetEndSeconds() const override;
    std::string GetCreateParams() const override { return m_createParams; }
    std::vector<PhraseChain> ListPhraseChains(const std::vector<SourceMusic>& sources) override;
    void ClearRoute() override;
    void AppendChains(const std::vector<PhraseChain>& chains) override;
    void AppendChain(const PhraseChain& chain) override;
    bool LoadCreateParams(std::string_view text) override;

    const Route& GetRoute() const { return m_route; }

private:
    void LayOutRoute();
    void BuildChartCues();
    void WriteCreateParams();

    std::string m_params;
    std::string m_createParams;
    std::int32_t m_handmade = 0;
    float m_fixedBpm = 0.0f;
    bool m_hasFixedBpm = false;
    bool m_exclusiveMainPhrase = false;
    bool m_enableCutPostMargin = false;
    std::uint32_t m_seed = 0;
    RandomEngine m_engine;  ///< Every draw of the search.
    Utility::Collection<WaveEvent> m_waveEvents;
    std::vector<ChartCue> m_chartCues;
    std::vector<ChartSection> m_chartSections;
    Route m_route;
    std::shared_ptr<const TrackPositionProvider> m_positionProvider;
};

}  // namespace AutoDj::TrackGenerator
