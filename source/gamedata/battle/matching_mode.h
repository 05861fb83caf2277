#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gamedata/credit_state.h"

/// The kind of a battle. The numbers are sent to peers and to the service.
enum class ArenaMatchingMode : std::uint32_t {
    ArenaLocal = 0,
    ArenaFree = 1,
    ArenaRank = 2,
    ArenaUltimate = 3,
    ArenaLocalUltimate = 4,
    SingleFree = 5,
    SingleRank = 6,
    SingleUltimate = 7,
    MegamixLocal = 8,
    MegamixEnjoy = 9,
    MegamixRank = 10,
};

constexpr bool IsLocalMatchMode(ArenaMatchingMode mode) {
    using enum ArenaMatchingMode;
    return mode == ArenaLocal || mode == ArenaLocalUltimate || mode == MegamixLocal;
}
constexpr bool IsSingleMatchMode(ArenaMatchingMode mode) {
    return mode >= ArenaMatchingMode::SingleFree && mode <= ArenaMatchingMode::SingleUltimate;
}

namespace gamedata {

constexpr bool IsMegamixMatchMode(ArenaMatchingMode mode) {
    return mode >= ArenaMatchingMode::MegamixLocal && mode <= ArenaMatchingMode::MegamixRank;
}
/// Whether the EX score, not the score, decides the stages.
constexpr bool IsExScoreMatchMode(ArenaMatchingMode mode) {
    using enum ArenaMatchingMode;
    return mode == ArenaUltimate || mode == ArenaLocalUltimate || mode == SingleUltimate;
}
/// Whether rank points or a rate are at stake.
constexpr bool IsRatedMatchMode(ArenaMatchingMode mode) {
    using enum ArenaMatchingMode;
    return mode == ArenaRank || mode == ArenaUltimate || mode == SingleRank || mode == SingleUltimate ||
           mode == MegamixRank;
}

// The names that developers' menus show.

struct StartModeName {
    std::string_view name;
    StartType startType;
    GameMode gameMode;
};

struct MatchingModeName {
    std::string_view name;
    ArenaMatchingMode mode;
};

std::span<const StartModeName> GetStartModeNames();
/// Empty for a number that is no track of a battle.
std::string_view GetBattleTrackName(int track);
/// Empty unless the mode is a battle.
std::span<const MatchingModeName> GetMatchingModeNames(GameMode mode);

}  // namespace gamedata
