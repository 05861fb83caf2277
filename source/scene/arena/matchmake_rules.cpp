/*
 * Decides the questions of the match-make screen that need neither network nor display: matching
 * kinds, seats and cards, the strength of computers, the typed room number and the outcome of a
 * vote. A missing mode belongs to no group, yet starts a matching as ArenaLocal does. Only the
 * room number keeps state between calls.
 */
#include "scene/arena/matchmake_rules.h"

#include <algorithm>
#include <vector>

#include "gamedata/battle/battle_matching.h"
#include "platform/math/random.h"

namespace Arena {
namespace {

using enum ArenaMatchingMode;

constexpr std::size_t kComputerNameBytes = 8;

bool IsOneOf(std::optional<ArenaMatchingMode> mode, std::initializer_list<ArenaMatchingMode> modes) {
    return mode && std::ranges::find(modes, *mode) != modes.end();
}

std::int32_t PowerOfTen(int exponent) {
    std::int32_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

}  // namespace

std::uint32_t GetStartMatchingKind(std::optional<ArenaMatchingMode> mode, bool withRoomId) {
    switch (mode.value_or(ArenaLocal)) {
        case MegamixRank: return 38;
        case MegamixEnjoy: return withRoomId ? 26 : 25;
        case SingleFree: return withRoomId ? 33 : 31;
        case SingleRank: return 34;
        case SingleUltimate: return 36;
        case ArenaUltimate: return 20;
        case ArenaRank: return 17;
        default: return withRoomId ? 23 : 21;
    }
}

// Goes one step per call: 17 becomes 18, and a second call gives 19. An unlisted kind comes back
// unchanged, which WatchMatching reads as nothing wider.
std::uint32_t WidenMatchingKind(std::uint32_t kind) {
    switch (kind) {
        case 17: return 18;
        case 18: return 19;
        case 31: return 32;
        case 34: return 35;
        case 38: return 39;
        default: return kind;
    }
}

bool IsLocalMode(std::optional<ArenaMatchingMode> mode) {
    return IsOneOf(mode, {ArenaLocal, ArenaLocalUltimate, MegamixLocal});
}

// MegamixLocal is a local mode too, but its empty seats are filled, as they are without a mode.
bool FillsEmptySeats(std::optional<ArenaMatchingMode> mode) {
    return !IsOneOf(mode, {ArenaLocal, ArenaLocalUltimate});
}

int GetSeatCount(std::optional<ArenaMatchingMode> mode) {
    // Depends on the order of the enum: SingleFree and the modes with higher values have two
    // seats.
    return mode && *mode >= SingleFree ? 2 : 4;
}

bool IsRankedMode(std::optional<ArenaMatchingMode> mode) {
    return mode && gamedata::IsRatedMatchMode(*mode);
}

bool IsSingleMode(std::optional<ArenaMatchingMode> mode) {
    return mode && IsSingleMatchMode(*mode);
}

bool IsMegamixMode(std::optional<ArenaMatchingMode> mode) {
    return mode && gamedata::IsMegamixMatchMode(*mode);
}

bool IsUltimateMode(std::optional<ArenaMatchingMode> mode) {
    return mode && gamedata::IsExScoreMatchMode(*mode);
}

std::uint32_t GetLocalMatchingType(std::optional<ArenaMatchingMode> mode) {
    if (IsUltimateMode(mode))
        return 3;
    return IsMegamixMode(mode) ? 1 : 2;
}

int GetSearchKind(std::optional<ArenaMatchingMode> mode) {
    if (IsMegamixMode(mode))
        return 1;
    return IsSingleMode(mode) ? 2 : 0;
}

// With own seat 2, seats 0, 1, 2 and 3 go to cards 1, 2, 0 and 3.
int GetPlayerCardOfSeat(int ownSeat, int seat) {
    if (seat == ownSeat)
        return 0;
    return seat < ownSeat ? seat + 1 : seat;
}

ComputerStanding GetComputerStanding(const gamedata::PlayerDisplayData& own,
                                     std::span<const gamedata::PlayerDisplayData> members) {
    ComputerStanding standing{.arenaRank = own.arenaRank, .kelvance = own.kelvance};
    for (const gamedata::PlayerDisplayData& member : members) {
        // A member's rank of 0 is passed over: own rank 5 with members of 3 and 0 gives 3. An own
        // rank of 0 stays 0.
        if (member.arenaRank != 0)
            standing.arenaRank = std::min(standing.arenaRank, member.arenaRank);
        standing.kelvance = std::min(standing.kelvance, member.kelvance);
    }
    return standing;
}

gamedata::PlayerDisplayData MakeComputerOpponent(int seat, std::uint8_t arenaRank, std::uint32_t kelvance) {
    gamedata::PlayerDisplayData record;
    record.present = true;
    record.name = gamedata::ComputerPlayerName(seat).substr(0, kComputerNameBytes);
    record.location = kComputerLocation;
    record.appealCardId = kComputerAppealCard;
    record.arenaRank = arenaRank;
    record.kelvance = kelvance;
    return record;
}

void RoomIdEntry::AddDigit(int digit) {
    if (IsComplete() || digit < 0 || digit > 9)
        return;
    // Digits fill from the highest place down. If kDigits were 4, typing 1 and 2 would give 1000
    // and then 1200.
    m_value = m_value.value_or(0) + digit * PowerOfTen(kDigits - 1 - m_count);
    ++m_count;
}

void RoomIdEntry::RemoveLast() {
    if (m_count == 0)
        return;
    // Needs m_count before it drops. In the same example, 1200 with two digits typed has place
    // 100, so 200 is taken away and 1000 remains.
    const std::int32_t place = PowerOfTen(kDigits - m_count);
    m_value = *m_value - (*m_value / place) % 10 * place;
    --m_count;
}

std::string RoomIdEntry::GetPosition(int position) const {
    // Positions count from 1 at the left.
    if (position < 1 || position > m_count)
        return "_";
    return std::to_string(m_value.value_or(0) / PowerOfTen(kDigits - position) % 10);
}

std::optional<std::uint32_t> DecideRuleVote(const std::map<int, std::uint32_t>& votesBySeat,
                                            platform::RandomEngine& engine) {
    std::map<std::uint32_t, int> counts;
    for (const auto& [seat, rule] : votesBySeat)
        ++counts[rule];
    int most = 0;
    for (const auto& [rule, count] : counts)
        most = std::max(most, count);
    std::vector<std::uint32_t> leaders;
    for (const auto& [rule, count] : counts) {
        if (count == most)
            leaders.push_back(rule);
    }
    // Only an empty tally has no leader. Votes of 0, 1, 1 give 1; votes of 0, 0, 1, 1 make both
    // rules leaders, and the engine picks one.
    if (leaders.empty())
        return std::nullopt;
    return engine.Pick(leaders);
}

}  // namespace Arena
