#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace Game {

class IGameFumenPlayResult;

/// The kastro level that each player spent on a segment, by segment and then by player.
using KastroLevels = std::map<std::uint32_t, std::map<std::int32_t, std::int32_t>>;
/// The computer's players, by segment and then by the player they stand in for.
using MegamixBots = std::map<std::uint32_t, std::map<std::int32_t, std::shared_ptr<IGameFumenPlayResult>>>;
/// In ascending order, so that every cabinet walks them alike.
using MegamixPlayers = std::set<std::int32_t>;

/// With n players: turn segments 1 to 5n, each owned in turn order, then the final segment and the end segment.
struct MegamixTurns {
    static constexpr std::uint32_t kRounds = 5;

    std::uint32_t playerCount = 1;

    std::uint32_t GetFinalSegment() const { return kRounds * playerCount + 1; }
    std::uint32_t GetEndSegment() const { return kRounds * playerCount + 2; }
    /// The position in the turn order of the segment's owner; none for the last two.
    bool HasOwner(std::uint32_t segment) const { return segment >= 1 && (segment - 1) / playerCount < kRounds; }
    std::uint32_t GetOwnerPosition(std::uint32_t segment) const { return (segment - 1) % playerCount; }
};

}  // namespace Game
