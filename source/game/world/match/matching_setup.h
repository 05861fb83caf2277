#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/scoring/gauge_params.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_display_data.h"

namespace Game {

struct GameWorldDesc;

/// What a matched play is made of.
struct MatchingSetup {
    int musicId = 0;
    int difficulty = 0;
    int level = 0;  ///< of the chart being played
    std::array<int, gamedata::kChartCount> levels{};
    std::array<std::string, gamedata::kChartCount> chartPaths{};
    GaugeKindLevel gauge{};
    bool backupGauge = false;  ///< The own record reports the backup gauge as gauge A.
    bool random = false;
    bool mirror = false;
    /// Palette 0 is held with FX-L, 1 with FX-R; then by BT lane 1 to 4.
    std::map<int, std::map<int, StampKey>> stampPalettes;
    bool waitForOnline = false;  ///< After the play, wait for the members of the online matching too.
    bool online = false;         ///< The members were fixed before the play.
    bool rankByExScore = false;
    int ownOnlineHostId = 0;
    int matchingKind = 0;  ///< an ArenaMatchingMode
    std::vector<int> aiHostIds;
    /// The own record as this stage shows it; asked again whenever it is sent.
    std::function<gamedata::PlayerDisplayData()> ownRecord;
};

MatchingSetup MakeMatchingSetup(const GameWorldDesc& desc);

}  // namespace Game
