/*
 * Works out how many points a battle moves, for three kinds of battle. The standard calculator
 * cuts a base amount by the distance between the ranks, the single one takes a share of the
 * standard result, and the ultimate one goes by the distance between the rates. In the standard
 * and ultimate ones a win and a loss share one helper that thinks in terms of the winner, so a
 * loss swaps the two sides or negates the lead.
 */
#include "gamedata/battle/rate_calculators.h"

#include <algorithm>
#include <iterator>

#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/arena_ranks.h"

namespace Arena {
namespace {

constexpr int kWinByStreak[] = {100, 150, 200, 250, 300};
constexpr int kLoss = 100;

}  // namespace

int StandardRankMatchFluctuationCalculator::CalcWinFluctuation(int winStreak, PickOwner) const {
    const int longestStreak = static_cast<int>(std::size(kWinByStreak)) - 1;
    // A streak of 0 gives 100 and one of 4 or more gives 300, before the discount.
    return Discount(kWinByStreak[std::clamp(winStreak, 0, longestStreak)], m_ownRank, m_opponentRank);
}

int StandardRankMatchFluctuationCalculator::CalcLoseFluctuation(PickOwner) const {
    return Discount(kLoss, m_opponentRank, m_ownRank);
}

int StandardRankMatchFluctuationCalculator::Discount(int points, std::uint32_t winnerRank,
                                                     std::uint32_t loserRank) const {
    const SeasonRankTable& table = GetSeasonRankTable(GetArenaPlayerData().GetLastPlaySeason());
    const std::optional<int> winner = table.FindIndex(winnerRank);
    const std::optional<int> loser = table.FindIndex(loserRank);
    if (!winner || !loser)
        return 0;
    // Only a winner who was ahead is discounted; the lower bound of 0 also keeps the shift from
    // going negative. Two ranks ahead turns 200 into 50, and an absent opponent makes that 25.
    const int halvings = std::max(*winner - *loser, 0) + (m_opponentAbsent ? 1 : 0);
    return points >> halvings;
}

int SingleMatchFluctuationCalculator::CalcWinFluctuation(int winStreak, PickOwner owner) const {
    return m_standard.CalcWinFluctuation(winStreak, owner) / (owner == PickOwner::Opponent ? 1 : 2);
}

int SingleMatchFluctuationCalculator::CalcLoseFluctuation(PickOwner owner) const {
    // An undiscounted loss of 100 costs 50 on the player's own track and 25 on another.
    return m_standard.CalcLoseFluctuation(owner) / (owner == PickOwner::Own ? 2 : 4);
}

int UltimateMatchFluctuationCalculator::CalcWinFluctuation(int, PickOwner) const {
    return ForWinnersLead(m_ownLead);
}

int UltimateMatchFluctuationCalculator::CalcLoseFluctuation(PickOwner) const {
    return ForWinnersLead(-m_ownLead);
}

int UltimateMatchFluctuationCalculator::ForWinnersLead(std::int64_t lead) const {
    constexpr std::int64_t kLongestLead = 10000;
    constexpr float kChangePerRate = 0.01f;
    constexpr float kLeastChange = 10.0f;
    constexpr int kAbsentDivisor = 5;
    // A winner who was behind counts as level and gets the full 100. A lead of 4000 gives 60, or
    // 12 against an absent opponent; a lead of 9500 would give 5 and is raised to 10.
    const auto closeness = static_cast<float>(kLongestLead - std::clamp<std::int64_t>(lead, 0, kLongestLead));
    const int change = static_cast<int>(std::max(closeness * kChangePerRate, kLeastChange));
    return m_opponentAbsent ? change / kAbsentDivisor : change;
}

}  // namespace Arena
