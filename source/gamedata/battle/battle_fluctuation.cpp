// Adds the changes against single opponents up over a battle, before it and after it.

#include <algorithm>

#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/arena_progress.h"
#include "gamedata/battle/arena_ranks.h"
#include "gamedata/battle/megamix_progress.h"
#include "gamedata/battle/rate_calculators.h"

namespace {

using namespace Arena;
using Member = gamedata::BattleMatching::Member;

// Makes a calculator from both ranks. The third argument is true when the opponent has not joined,
// which is how the matching marks a computer opponent.
template <class Calculator>
Calculator ByRank(const Member& own, const Member& opponent) {
    return {own.record.arenaRank, opponent.record.arenaRank, !opponent.joined};
}
constexpr auto kStandard = ByRank<StandardRankMatchFluctuationCalculator>;
constexpr auto kSingle = ByRank<SingleMatchFluctuationCalculator>;

UltimateMatchFluctuationCalculator ByRate(const Member& own, const Member& opponent) {
    return {static_cast<int>(own.record.ultimateRate), static_cast<int>(opponent.record.ultimateRate),
            !opponent.joined};
}

/// In an arena battle an absent opponent has no rate.
UltimateMatchFluctuationCalculator ByArenaRate(const Member& own, const Member& opponent) {
    // The empty Member also has joined false, so the calculator is still told that the opponent is
    // absent; only the rate is replaced by that of a default record.
    return ByRate(own, opponent.joined ? opponent : Member{});
}

// Compares the player's place with that of every entry and adds one change for each. Equal places
// add nothing, which also covers the player's own entry in the loop. With places 1, 2, 2 and 4 and
// the player on a 2, one loss is subtracted and one win is added.
template <class MakeCalculator>
int SumOverPlaces(std::span<const StageResult> results, const gamedata::BattleMatching& matching, int ownSlot,
                  MakeCalculator makeCalculator) {
    const auto own = std::ranges::find(results, ownSlot, &StageResult::slot);
    // Without an entry of the player's own, as before the first result, there is no place to
    // compare with.
    if (own == results.end())
        return 0;
    int sum = 0;
    for (const StageResult& other : results) {
        const auto calculator = makeCalculator(matching[ownSlot], matching[other.slot]);
        if (other.place < own->place)
            sum -= calculator.CalcLoseFluctuation(PickOwner::Neither);
        else if (other.place > own->place)
            sum += calculator.CalcWinFluctuation(matching[ownSlot].record.winStreak, PickOwner::Neither);
    }
    return sum;
}

// Adds one win or loss per finished stage against a single opponent. Each stage must hold at least
// one result, because front() and back() are taken unchecked.
template <class MakeCalculator>
int SumOverStages(const ArenaProgress& arena, const gamedata::BattleMatching& matching, int ownSlot,
                  MakeCalculator makeCalculator) {
    const std::span<const StageResult> last = arena.GetLastStageResults();
    if (last.empty())
        return 0;
    // Being listed first is not enough: with equal totals the set is a tie, and the win streak is
    // left out of every stage's change.
    const bool wonSet = last.front().slot == ownSlot && last.front().totalPoints != last.back().totalPoints;
    const int streak = wonSet ? matching[ownSlot].record.winStreak : 0;

    int sum = 0;
    for (const FinishedStage& stage : arena.GetFinishedStages()) {
        const bool leads = stage.results.front().slot == ownSlot;
        const StageResult& own = leads ? stage.results.front() : stage.results.back();
        const StageResult& opponent = leads ? stage.results.back() : stage.results.front();
        // The calculator is told whose pick the stage was; a chooser who is neither of the two
        // counts as nobody's pick.
        const PickOwner owner = stage.chooser == ownSlot         ? PickOwner::Own
                                : stage.chooser == opponent.slot ? PickOwner::Opponent
                                                                 : PickOwner::Neither;
        const auto calculator = makeCalculator(matching[ownSlot], matching[opponent.slot]);
        // The player's own points alone decide the sign: a stage that gave none counts as a loss,
        // whatever the opponent got.
        sum += own.points > 0 ? calculator.CalcWinFluctuation(streak, owner) : -calculator.CalcLoseFluctuation(owner);
    }
    return sum;
}

// A win streak, even one of 0, asks for the win; an empty optional asks for the loss. The loss is
// returned without a change of sign, so the caller has to subtract it.
int Forecast(const IRatePointFluctuationCalculator& calculator, std::optional<int> winStreak, PickOwner owner) {
    return winStreak ? calculator.CalcWinFluctuation(*winStreak, owner) : calculator.CalcLoseFluctuation(owner);
}

int ForecastBattle(const gamedata::BattleMatching& matching, int ownSlot, ArenaMatchingMode mode,
                   std::optional<int> winStreak) {
    return IsSingleMatchMode(mode) ? CalcSingleMatchFluctuationForAll(matching, ownSlot, winStreak)
                                   : CalcRankMatchFluctuationForAll(matching, ownSlot, winStreak);
}

RankRow RowOf(const gamedata::PlayerDisplayData& record) {
    return GetRankRow(GetArenaPlayerData().GetLastPlaySeason(), record.arenaRank);
}

// Reads the points as a signed 32-bit number and widens them, so that adding or subtracting a
// forecast in the rank checks is done in 64 bits and cannot overflow.
std::int64_t PointInRankOf(const gamedata::PlayerDisplayData& record) {
    return static_cast<std::int32_t>(record.arenaPointInRank);
}

}  // namespace

int ArenaProgress::CalcRankPointFluctuation(const gamedata::BattleMatching& matching, int ownSlot) const {
    return SumOverPlaces(GetLastStageResults(), matching, ownSlot, kStandard);
}

int ArenaProgress::CalcUltimateRateFluctuation(const gamedata::BattleMatching& matching, int ownSlot) const {
    return SumOverPlaces(GetLastStageResults(), matching, ownSlot, ByArenaRate);
}

// Unlike the sums over places, this goes through all finished stages, and uses the last results
// only to decide whether the streak counts.
int ArenaProgress::CalcSingleRankPointFluctuation(const gamedata::BattleMatching& matching, int ownSlot) const {
    return SumOverStages(*this, matching, ownSlot, kSingle);
}

int ArenaProgress::CalcSingleUltimateRateFluctuation(const gamedata::BattleMatching& matching, int ownSlot) const {
    return SumOverStages(*this, matching, ownSlot, ByRate);
}

// Scales one win or loss by points: the total after a win, a quarter of it after a tie, the
// deficit after a loss. The products are 64 bits wide, and the division by 10 comes last so that
// less is lost to rounding.
int MegamixProgress::CalcMegamixRateFluctuation(const gamedata::BattleMatching& matching) const {
    constexpr int kPointsPerWin = 10;
    constexpr int kTieDivisor = 4;
    if (m_results.empty())
        return 0;
    const bool leads = m_results.front().slot == m_ownSlot;
    const gamedata::MegamixResult& own = leads ? m_results.front() : m_results.back();
    const gamedata::MegamixResult& opponent = leads ? m_results.back() : m_results.front();
    // The back entry was only assumed to be the player's; if it is not, the player has no result
    // here and nothing changes.
    if (own.slot != m_ownSlot)
        return 0;

    const auto calculator = kStandard(matching[m_ownSlot], matching[opponent.slot]);
    const std::int64_t total = own.totalPoints;
    std::int64_t change = 0;
    // The quarter is rounded down before it is multiplied: a tie at 30 points with a win value of
    // 20 gives 7 * 20 = 140, and so a change of 14.
    if (total == opponent.totalPoints)
        change = calculator.CalcWinFluctuation(0, PickOwner::Neither) * (total / kTieDivisor);
    else if (leads)
        change = calculator.CalcWinFluctuation(matching[m_ownSlot].record.winStreak, PickOwner::Neither) * total;
    else
        change = calculator.CalcLoseFluctuation(PickOwner::Neither) * (total - opponent.totalPoints);
    return static_cast<int>(change / kPointsPerWin);
}

namespace Arena {

// Forecasts the extreme case, in which all three other slots are beaten or all three win. Slots
// that nobody joined count too, as computer opponents.
int CalcRankMatchFluctuationForAll(const gamedata::BattleMatching& matching, int ownSlot,
                                   std::optional<int> winStreak) {
    int sum = 0;
    for (int slot = 0; slot < gamedata::kBattleSlotCount; ++slot) {
        if (slot != ownSlot)
            sum += Forecast(kStandard(matching[ownSlot], matching[slot]), winStreak, PickOwner::Neither);
    }
    return sum;
}

// Forecasts three stages won or lost in a row: one picked by the player, one by the opponent and
// one by neither.
int CalcSingleMatchFluctuationForAll(const gamedata::BattleMatching& matching, int ownSlot,
                                     std::optional<int> winStreak) {
    const auto calculator = kSingle(matching[ownSlot], matching[ownSlot == 0 ? 1 : 0]);
    int sum = 0;
    for (const PickOwner owner : {PickOwner::Own, PickOwner::Opponent, PickOwner::Neither})
        sum += Forecast(calculator, winStreak, owner);
    return sum;
}

bool IsRankUpPossible(const gamedata::BattleMatching& matching, int ownSlot, std::optional<ArenaMatchingMode> mode) {
    if (!mode || !gamedata::IsRatedMatchMode(*mode))
        return false;
    const gamedata::PlayerDisplayData& own = matching[ownSlot].record;
    // A bound of 0 means that the rank has no limit on this side, so no change is possible there.
    const int bound = RowOf(own).upperBound;
    // Reaching the bound is enough: 80 points and a forecast of 20 meet a bound of 100.
    return bound != 0 && PointInRankOf(own) + ForecastBattle(matching, ownSlot, *mode, own.winStreak) >= bound;
}

bool IsRankDownPossible(const gamedata::BattleMatching& matching, int ownSlot, std::optional<ArenaMatchingMode> mode) {
    if (!mode || !gamedata::IsRatedMatchMode(*mode))
        return false;
    const gamedata::PlayerDisplayData& own = matching[ownSlot].record;
    const int bound = RowOf(own).lowerBound;
    // The empty streak selects the loss, which comes back as an amount and is subtracted here.
    // Landing exactly on the bound already counts.
    return bound != 0 && PointInRankOf(own) - ForecastBattle(matching, ownSlot, *mode, std::nullopt) <= bound;
}

}  // namespace Arena
