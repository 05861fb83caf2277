#pragma once

#include <cstdint>
#include <string>

#include "game/core/scoring/gauge_params.h"
#include "gamedata/player/player_display_data.h"

namespace Game {

/// What the HUD shows of a play's description.
struct HudSetup {
    struct Chart {
        std::int32_t musicId = 0;
        std::int32_t difficulty = 0;  ///< the slot, 0 to 4
        std::int32_t difficultyType = 0;
        std::int32_t level = 0;
        std::int32_t trackIndex = 0;
        std::string title{};
        std::string artist{};
    };

    Chart chart{};
    PlayerDisplayData player{};
    GaugeKindLevel gauge{};
    bool backupGauge = false;
    bool showExScore = false;
    bool premiumTime = false;
    bool skipMatchingWait = false;
    bool extraSpeedText = false;
};

}  // namespace Game
