#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gamedata/battle/matching_mode.h"

namespace gamedata {
struct MegamixResult;
}

namespace scene {

/// What a battle does to one of the player's arena values, as a rank-up window shows it.
struct RankupSettlement {
    enum class Display : std::int32_t { Unchanged = 0, RankDown = 1, RankUp = 2, Numbers = 3 };

    int startValue = 0;
    int endValue = 0;
    std::uint32_t rankBefore = 0;
    std::uint32_t rankAfter = 0;
    int gaugeStart = 0;
    int gaugeShown = 0;
    int gaugeTarget = 0;
    std::uint32_t winStreakBefore = 0;
    std::uint32_t winStreakAfter = 0;
    Display display = Display::Unchanged;
};

/// The kinds of window: the rank point, the ultimate rate (of an ultimate battle), the rank point of a megamix, and
/// the megamix rate (of a megamix battle).
enum class RankupKind : std::int32_t { RankPoint = 0, UltimateRate = 1, MegamixRankPoint = 2, MegamixRate = 3 };

/// The windows that a battle's end opens, in turn: a rated battle the rank point's, an ultimate one the rate's after
/// it.
std::vector<RankupKind> GetBattleRankupKinds(ArenaMatchingMode kind);

inline constexpr int kFullRankGauge = 10000;

/// Where a point in a rank of the season stands on the rank's gauge, 0 to 10000.
int CalcRankGauge(int season, std::uint32_t rankId, int pointInRank);
/// The megamix rate that a final standing is worth: the own points, halved on a tie, halved again against a
/// computer, and quartered for the second of two that differ. 0 unless the player is first or last.
int CalcMegamixRateChange(std::span<const gamedata::MegamixResult> results, int ownSlot, bool rivalIsComputer);

/// Applies the battle's change of that kind to the player's arena data, once, and gives what to show.
RankupSettlement SettleRankup(RankupKind kind);

}  // namespace scene
