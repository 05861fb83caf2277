#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/scoring/gauge_params.h"
#include "gamedata/player/player_display_data.h"

struct MusicInfoEntry;

namespace Game {

/// Which HUD a play has.
enum class GameHudMode : std::uint32_t {
    Normal = 0,
    LeagueSingle = 1,  ///< one against one, a monitor each
    LeagueTag = 2,     ///< two against two
};

/// One side of a league match. Its colour is ARGB.
struct HudTeam {
    std::vector<std::int32_t> playerIds;
    std::uint32_t colour = 0xFFFFFFFF;
};

/// What the HUD and the matching view show of a play's description.
struct HudSetup {
    static constexpr int kChartSlots = 5;

    struct Chart {
        std::int32_t musicId = 0;
        std::int32_t difficulty = 0;  ///< the slot, 0 to 4
        std::int32_t difficultyType = 0;
        std::int32_t level = 0;
        std::int32_t trackIndex = 0;
        std::string title{};
        std::string artist{};
        std::string effector{};
        std::string illustrator{};
        /// The difficulty type that slot 3 has for this music, and the level of each slot.
        std::int32_t fourthSlotType = 0;
        std::array<std::int32_t, kChartSlots> levels{};
    };

    Chart chart{};
    gamedata::PlayerDisplayData player{};
    std::optional<std::int32_t> playerId{};  ///< the cabinet's host id in a match
    std::array<HudTeam, 2> teams{};
    GaugeKindLevel gauge{};
    bool backupGauge = false;
    bool showExScore = false;
    bool exScoreMatch = false;  ///< a league match ranked by the EX score
    bool hideTopFrame = false;
    bool premiumTime = false;
    bool skipMatchingWait = false;
    bool noSpeedDisplay = false;
    /// Spreads the timing offsets wider and shows the recommended speed.
    bool extraSpeedText = false;
    bool leaguePlay = false;
    /// Rivals of other cabinets may still join the play while its matching waits, as they cannot in a battle, whose
    /// players met before it.
    bool rivalsMayJoin = false;
    bool hasChatStamps = false;
};

/// The levels of the music's charts, the fourth slot's type, and the chart's effector and illustrator.
void FillHudChart(HudSetup::Chart& chart, const MusicInfoEntry& music);

}  // namespace Game
