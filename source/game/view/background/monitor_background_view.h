#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/view/field/field_views.h"

// The background of a Zuda Rozud play: four monitors, each showing the jacket of one of its tracks, that come in,
// change place and go out as the chart says.
namespace Game {

struct BackgroundTrack {
    std::uint32_t musicId = 0;
    std::uint32_t difficulty = 0;
};

enum class MonitorTransition { Ignored, Enter, Move, Leave };

/// The label that a transition plays; empty outside 0 to 32.
std::string_view GetMonitorTransitionLabel(std::int32_t transition);
MonitorTransition ClassifyMonitorTransition(std::int32_t transition);

std::shared_ptr<IChartListener> MakeGameZarevadeBgView(std::uint32_t priority, std::vector<BackgroundTrack> tracks);

}  // namespace Game
