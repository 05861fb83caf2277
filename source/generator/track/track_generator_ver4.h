#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "generator/track/route_generator.h"

namespace AutoDj::TrackGenerator {

/// The default generator. Its route comes from a randomised search, from a handmade route in its parameters, or
/// from phrase chains that a caller appends. Sources of different tempos meet by octave folding, cosine ramps or
/// a fixed track tempo, and every phrase is stretched to the track's tempo.
class TrackGeneratorVer4 final : public RouteGenerator {
public:
    /// Parameters: "fixedBpm", "exclusiveMainPhrase", "enableCutPostMargin", and for `Generate` "seed" and
    /// "handmade". With `handmade` above 0 the create params carry the route.
    TrackGeneratorVer4(std::string_view params, std::int32_t handmade);

    std::shared_ptr<const TrackPositionProvider> GetPositionProvider() const override { return m_positionProvider; }
    float GetStartBpm() const override;
    float GetEndSeconds() const override;

    /// A phrase's length in quarter notes, over its source's tempo map.
    float GetQuarterLength(const PhraseRef& ref) const;

private:
    /// A span of the track over which tempos of a source relate to the track's in one way.
    struct RateSegment {
        float fromBpm = 0.0f;
        float toBpm = 0.0f;
        float fromRatio = 1.0f;
        float toRatio = 1.0f;
        float start = 0.0f;
        float end = 0.0f;
    };

    /// What a transition test needs of a phrase's length, worked out once per phrase.
    struct PhraseMeter {
        std::int32_t sourceIndex = 0;  ///< 0 until the phrase's meter is worked out.
        float quarters = 0.0f;
        bool changesTempo = false;
    };

    const PhraseMeter& MeterOf(const PhraseRef& ref) const;
    void LayOutRoute() override;
    void WriteOptions(JsonValue::Object& params, bool fromSearch) const override;
    bool AttachesTransitions() const override { return !m_exclusiveMainPhrase; }
    bool LengthsForbidTransition(const PhraseRef& from, const PhraseRef& to) const override;

    float StartPosition() const;
    TempoPoints BuildTempoPoints(std::vector<RateSegment>& segments) const;
    void PlaceRoute(const std::vector<RateSegment>& segments);
    void PlacePiece(const PhraseRef& ref, float sourcePosition, float trackPosition, float length, WaveFilter filter,
                    float speed, float gainStart, float gainEnd);
    void BuildChartCues();

    float m_fixedBpm = 0.0f;
    bool m_hasFixedBpm = false;
    bool m_exclusiveMainPhrase = false;
    bool m_enableCutPostMargin = false;
    std::shared_ptr<const TrackPositionProvider> m_positionProvider;
    std::vector<SectionMarker> m_markers;
    /// By phrase index less one; the search asks for the same phrases' lengths again and again.
    mutable std::vector<PhraseMeter> m_meters;
    TempoPoints m_pieceSlice;  ///< The track's tempo points under the piece being placed.
};

}  // namespace AutoDj::TrackGenerator
