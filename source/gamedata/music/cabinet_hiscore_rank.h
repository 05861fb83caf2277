#pragma once

#include <span>
#include <string_view>

namespace gamedata {

// A player's standing among those who hold this cabinet's top scores.
//
// Three records make a holder of a chart category: ranks 1 to 3 for EXHAUST and above, 4 to 6 for ADVANCED and
// 7 to 9 for NOVICE, of which only the hardest counts. Within a category the most records earn the highest of the
// three numbers, and the first five holders the middle one. Everyone else has rank 0.

/// One chart's top score.
struct CabinetHiscore {
    std::string_view holder;
    int chart;
};

}  // namespace gamedata

int GetCabinetHiscoreRank(std::string_view name);
int GetCabinetHiscoreRank(std::string_view name, std::span<const gamedata::CabinetHiscore> hiscores);

/// One to three coloured marks as decorated text; empty for anything but ranks 1 to 9.
const char* GetCabinetHiscoreRankMark(int rank);
