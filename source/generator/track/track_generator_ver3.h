#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "generator/track/route_generator.h"

namespace AutoDj::TrackGenerator {

/// The older generator: every phrase lies on a fixed grid of 180 beats a minute in 4/4 and plays at its own
/// speed, even from a source of another tempo, as the stored mixes of its versions expect. Its minor version
/// ("minorVer") chooses how the required phrases are chosen.
class TrackGeneratorVer3 final : public RouteGenerator {
public:
    TrackGeneratorVer3(std::string_view params, std::int32_t handmade);

    /// The fixed grid, made afresh on every call.
    std::shared_ptr<const TrackPositionProvider> GetPositionProvider() const override;
    float GetStartBpm() const override;
    float GetEndSeconds() const override;

private:
    void LayOutRoute() override;
    void WriteOptions(JsonValue::Object& params, bool fromSearch) const override;
    void ReadGenerateOptions(const JsonValue& params) override;
    bool AttachesTransitions() const override { return true; }
    bool LengthsForbidTransition(const PhraseRef& from, const PhraseRef& to) const override;
    PhraseRefs ChooseRequired() override;
    /// Every main phrase, without a draw.
    PhraseRefs ChooseRequiredPhrasesVer1() const;

    void PlaceRouteVer3();
    void CueRouteVer3();

    std::uint32_t m_minorVersion = 2;
};

}  // namespace AutoDj::TrackGenerator
