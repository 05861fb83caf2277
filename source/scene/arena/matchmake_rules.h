#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "gamedata/battle/matching_mode.h"
#include "gamedata/player/player_display_data.h"

namespace platform {
class RandomEngine;
}

// What the match-make scene decides by rule alone: the online matching kinds, the seats, the computer opponents, the
// room ID on the ten-key and the rule vote.
namespace Arena {

/// The first online matching kind of a mode; a room ID has kinds of its own.
std::uint32_t GetStartMatchingKind(std::optional<ArenaMatchingMode> mode, bool withRoomId);
/// One step wider: more standings are paired. Kinds without a wider one stay.
std::uint32_t WidenMatchingKind(std::uint32_t kind);

/// Local modes match cabinets of one shop only.
bool IsLocalMode(std::optional<ArenaMatchingMode> mode);
/// Whether empty seats are given to computer opponents.
bool FillsEmptySeats(std::optional<ArenaMatchingMode> mode);
int GetSeatCount(std::optional<ArenaMatchingMode> mode);
bool IsRankedMode(std::optional<ArenaMatchingMode> mode);
bool IsSingleMode(std::optional<ArenaMatchingMode> mode);
bool IsMegamixMode(std::optional<ArenaMatchingMode> mode);
bool IsUltimateMode(std::optional<ArenaMatchingMode> mode);
/// What the local matching is told of its battle: 3 ultimate, 1 megamix, 2 the others.
std::uint32_t GetLocalMatchingType(std::optional<ArenaMatchingMode> mode);
/// The banner of the search: 0 arena, 1 megamix, 2 single.
int GetSearchKind(std::optional<ArenaMatchingMode> mode);

inline constexpr std::uint16_t kComputerAppealCard = 5001;
inline constexpr const char* kComputerLocation = "QORVAN AI TYPE";

/// The player card that shows a seat: card 0 is the player's own, the other seats count on from 1 in seat order.
int GetPlayerCardOfSeat(int ownSeat, int seat);

/// What the computer opponents take of the players that they face.
struct ComputerStanding {
    std::uint8_t arenaRank = 0;
    std::uint32_t kelvance = 0;
};
/// The lowest of the player's own arena rank and the members' ranks (a member without one left out), and the lowest
/// Kelvance of them all. A player without a rank gives the computer opponents none.
ComputerStanding GetComputerStanding(const gamedata::PlayerDisplayData& own,
                                     std::span<const gamedata::PlayerDisplayData> members);

/// The member record of a computer opponent in a seat (0 to 3).
gamedata::PlayerDisplayData MakeComputerOpponent(int seat, std::uint8_t arenaRank, std::uint32_t kelvance);

/// The six digits of a room ID as they are typed; leading zeros count as digits.
class RoomIdEntry {
public:
    static constexpr int kDigits = 6;

    void AddDigit(int digit);
    void RemoveLast();
    void Clear() { *this = {}; }

    bool IsComplete() const { return m_count == kDigits; }
    int GetCount() const { return m_count; }
    /// Present once a digit was typed, even when it was taken back.
    std::optional<std::int32_t> GetValue() const { return m_value; }
    /// Position 1 to 6: its digit once typed, else "_".
    std::string GetPosition(int position) const;

private:
    std::optional<std::int32_t> m_value;
    int m_count = 0;
};

/// The rule that most seats voted for; a tie is drawn. Nothing for an empty tally.
std::optional<std::uint32_t> DecideRuleVote(const std::map<int, std::uint32_t>& votesBySeat,
                                            platform::RandomEngine& engine);

}  // namespace Arena
