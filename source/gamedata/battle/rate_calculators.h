#pragma once

#include <cstdint>
#include <optional>

#include "gamedata/battle/matching_mode.h"

namespace gamedata {

struct BattleMatching;

}  // namespace gamedata

// What a win or a loss against one opponent is worth. An absent opponent, a computer's, is worth less. Main thread
// only.

namespace Arena {

/// Whose track a stage was.
enum class PickOwner { Neither = 0, Own = 1, Opponent = 2 };

class IRatePointFluctuationCalculator {
public:
    virtual ~IRatePointFluctuationCalculator() = default;

    virtual int CalcWinFluctuation(int winStreak, PickOwner owner) const = 0;
    /// A positive amount.
    virtual int CalcLoseFluctuation(PickOwner owner) const = 0;
};

/// Halves for each rank by which the winner was ahead. A rank that the player's season lacks makes all worth 0.
class StandardRankMatchFluctuationCalculator final : public IRatePointFluctuationCalculator {
public:
    StandardRankMatchFluctuationCalculator(std::uint32_t ownRank, std::uint32_t opponentRank, bool opponentAbsent)
        : m_ownRank(ownRank), m_opponentRank(opponentRank), m_opponentAbsent(opponentAbsent) {}

    int CalcWinFluctuation(int winStreak, PickOwner owner) const override;
    int CalcLoseFluctuation(PickOwner owner) const override;

private:
    int Discount(int points, std::uint32_t winnerRank, std::uint32_t loserRank) const;

    std::uint32_t m_ownRank;
    std::uint32_t m_opponentRank;
    bool m_opponentAbsent;
};

/// For one stage of a single battle, in which the opponent's track is the one to win.
class SingleMatchFluctuationCalculator final : public IRatePointFluctuationCalculator {
public:
    SingleMatchFluctuationCalculator(std::uint32_t ownRank, std::uint32_t opponentRank, bool opponentAbsent)
        : m_standard(ownRank, opponentRank, opponentAbsent) {}

    int CalcWinFluctuation(int winStreak, PickOwner owner) const override;
    int CalcLoseFluctuation(PickOwner owner) const override;

private:
    StandardRankMatchFluctuationCalculator m_standard;
};

/// 100 down to 10, the further the winner's rate was ahead.
class UltimateMatchFluctuationCalculator final : public IRatePointFluctuationCalculator {
public:
    UltimateMatchFluctuationCalculator(int ownRate, int opponentRate, bool opponentAbsent)
        : m_ownLead(std::int64_t{ownRate} - opponentRate), m_opponentAbsent(opponentAbsent) {}

    int CalcWinFluctuation(int winStreak, PickOwner owner) const override;
    int CalcLoseFluctuation(PickOwner owner) const override;

private:
    int ForWinnersLead(std::int64_t lead) const;

    std::int64_t m_ownLead;
    bool m_opponentAbsent;
};

// The forecast before a battle: with a streak what winning everything gains, without one what losing it all costs.
int CalcRankMatchFluctuationForAll(const gamedata::BattleMatching& matching, int ownSlot, std::optional<int> winStreak);
int CalcSingleMatchFluctuationForAll(const gamedata::BattleMatching& matching, int ownSlot,
                                     std::optional<int> winStreak);
bool IsRankUpPossible(const gamedata::BattleMatching& matching, int ownSlot, std::optional<ArenaMatchingMode> mode);
bool IsRankDownPossible(const gamedata::BattleMatching& matching, int ownSlot, std::optional<ArenaMatchingMode> mode);

}  // namespace Arena
