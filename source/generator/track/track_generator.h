#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/mix/generate_param.h"
#include "generator/track/position_provider.h"
#include "generator/track/track_model.h"

namespace AutoDj::TrackGenerator {

/// Turns source musics into a new track: a route of phrases laid out as wave events, chart cues, chart sections
/// and a tempo map. One thread at a time; the outputs stay valid until the route next changes.
class TrackGenerator {
public:
    TrackGenerator() = default;
    TrackGenerator(const TrackGenerator&) = delete;
    TrackGenerator& operator=(const TrackGenerator&) = delete;
    virtual ~TrackGenerator() = default;

    /// Searches a route, or takes the handmade one of the parameters; true when one was laid out.
    virtual bool Generate(const std::vector<SourceMusic>& sources) = 0;
    virtual const Utility::Collection<WaveEvent>& GetWaveEvents() const = 0;
    virtual const std::vector<ChartCue>& GetChartCues() const = 0;
    virtual const std::vector<ChartSection>& GetChartSections() const = 0;
    /// Empty before the first lay-out.
    virtual std::shared_ptr<const TrackPositionProvider> GetPositionProvider() const = 0;
    /// Recorded only: a track is reproduced from its create params, not from its seed.
    virtual std::uint32_t GetSeed() const = 0;
    virtual float GetStartBpm() const = 0;
    /// Of the end cue; 0 when there is none.
    virtual float GetEndBeat() const = 0;
    virtual float GetEndSeconds() const = 0;
    /// The JSON from which the same settings, and in handmade mode the same route, are restored.
    virtual std::string GetCreateParams() const = 0;

    /// The runs of phrases that a caller may append, one per starting phrase.
    virtual std::vector<PhraseChain> ListPhraseChains(const std::vector<SourceMusic>& sources) = 0;
    virtual void ClearRoute() = 0;
    /// Extends the route; the transition between the old end and each chain is attached.
    virtual void AppendChains(const std::vector<PhraseChain>& chains) = 0;
    virtual void AppendChain(const PhraseChain& chain) = 0;
    /// True for an empty text; false, keeping the route, when its handmade route does not resolve.
    virtual bool LoadCreateParams(std::string_view text) = 0;
};

/// The phrase pool that both generators share.
class ManualTrackGenerator : public TrackGenerator {
public:
    const PhrasePool& GetPool() const { return m_pool; }

protected:
    static constexpr float kFillBeats = 4.0f;

    PhrasePool m_pool;
    float m_fillBeats = kFillBeats;
};

/// Versions 1 and 1001 give the third generator, 2 and 1002 the fourth; 1001 and 1002 write their route into the
/// create params. Null for any other version.
std::shared_ptr<TrackGenerator> CreateTrackGenerator(const GenerateParam::GeneratorSpec& spec);

}  // namespace AutoDj::TrackGenerator
