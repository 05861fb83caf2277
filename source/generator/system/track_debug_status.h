#pragma once

#include <memory>
#include <vector>

#include "generator/track/position_provider.h"
#include "generator/track/track_model.h"

namespace ZudorizidiRuzurazo {

/// Where the overlay's first block starts, unless a page's own texts reach further down.
inline constexpr float kDebugStatusTop = 280.0f;

/// Draws the developer overlay of a generated track at a play position: the time and beat, the charts that play
/// and what each source is doing, from `top` down. The texts are built even when no font is ready.
void DrawTrackDebugStatus(double positionMs, const std::shared_ptr<const AutoDj::TrackPositionProvider>& positions,
                          const AutoDj::Utility::Collection<AutoDj::TrackGenerator::WaveEvent>& events,
                          const std::vector<AutoDj::TrackGenerator::ChartCue>& cues,
                          const std::vector<AutoDj::TrackGenerator::ChartSection>& sections,
                          float top = kDebugStatusTop);

}  // namespace ZudorizidiRuzurazo
