/*
 * Turns a battle's outcome into a change of the player's arena data, plus the before and after
 * values that a window animates. SettleRankup picks the value to move, takes the change from the
 * battle's progress data and hands over to SettleRate or SettleRankPoint. Both read the old values
 * before they add the change, because the add overwrites them in the shared arena data. Settling
 * twice would therefore add the change twice.
 */
#include "scene/result/panels/rankup_settlement.h"

#include <algorithm>

#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/arena_progress.h"
#include "gamedata/battle/arena_ranks.h"
#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/megamix_progress.h"
#include "gamedata/progress/my_display_data.h"
#include "network/peer/network_system.h"

namespace scene {

namespace {

using enum ArenaMatchingMode;

bool IsUltimateBattle(ArenaMatchingMode kind) {
    return kind == ArenaUltimate || kind == SingleUltimate;
}

/// A standing that is not found counts as first.
int GetOwnStanding(RankupKind kind, const CBattleProgressData& battle) {
    // The two battle types keep their standings in separate progress objects, so the kind decides
    // which list is searched for the own slot.
    const int own = battle.GetOwnSlot();
    if (kind == RankupKind::MegamixRankPoint) {
        for (const gamedata::MegamixResult& result : battle.GetMegamixProgress()->GetFinalResults()) {
            if (result.slot == own)
                return result.place;
        }
        return 1;
    }
    for (const StageResult& result : battle.GetArenaProgress()->GetLastStageResults()) {
        if (result.slot == own)
            return result.place;
    }
    return 1;
}

/// Lets the peers see a streak that has ended.
void RefreshOwnMatchingRecord(const CBattleProgressData& battle) {
    const int own = battle.GetOwnSlot();
    // The slot must be in range before it is cast to unsigned: -1 would become a huge index.
    if (own < 0 || own >= gamedata::kBattleSlotCount)
        return;
    CNetworkSystem& peers = network::GetNetworkSystem();
    CBaseMatchingInfo& matching = IsLocalMatchMode(battle.GetKind()) ? peers.GetLocalInfo() : peers.GetOnlineInfo();
    matching.SetMemberRecord(static_cast<std::uint32_t>(own), GetMyPlayerDisplayData());
}

// The gauge on show is still that of the old rank. A rank-up therefore fills it to 10000 and a
// rank-down empties it to 0; the new point sets the target only when the rank is the same, as it
// counts within the new rank.
int GetRankTarget(int season, std::uint32_t before, std::uint32_t after, int pointInRank) {
    if (before < after)
        return kFullRankGauge;
    return before == after ? CalcRankGauge(season, after, pointInRank) : 0;
}

/// The ranks stay; the rate moves.
RankupSettlement SettleRate(int change, bool megamix) {
    Arena::CArenaPlayerData& arena = Arena::GetArenaPlayerData();
    const int season = arena.GetLastPlaySeason();
    RankupSettlement settled;
    settled.winStreakBefore = settled.winStreakAfter = arena.GetWinStreak();
    settled.rankBefore = settled.rankAfter = arena.GetRankId();
    settled.gaugeStart = settled.gaugeShown = CalcRankGauge(season, settled.rankBefore, arena.GetRankPointInRank());
    // The old rate has to be read before the next line adds to it. The end value is what the add
    // returns, not a sum made here.
    settled.startValue = megamix ? arena.GetMegamixRate() : arena.GetUltimateRate();
    settled.endValue = megamix ? arena.AddMegamixRate(change) : arena.AddUltimateRate(change);
    settled.gaugeTarget = GetRankTarget(season, settled.rankBefore, settled.rankAfter, arena.GetRankPointInRank());
    settled.display = RankupSettlement::Display::Numbers;
    return settled;
}

// Settles the win streak first, then the rank point. The old point, rank and gauge are read before
// AddRankPoint, and the new ones after it.
RankupSettlement SettleRankPoint(RankupKind kind, const CBattleProgressData& battle) {
    Arena::CArenaPlayerData& arena = Arena::GetArenaPlayerData();
    const int season = arena.GetLastPlaySeason();
    RankupSettlement settled;
    settled.winStreakBefore = arena.GetWinStreak();
    // Only a first place counts as a win for the streak; any other place passes false.
    settled.winStreakAfter = arena.UpdateWinStreak(GetOwnStanding(kind, battle) == 1);
    if (settled.winStreakAfter < settled.winStreakBefore)
        RefreshOwnMatchingRecord(battle);
    settled.startValue = arena.GetRankPoint();
    settled.rankBefore = arena.GetRankId();
    settled.gaugeStart = settled.gaugeShown = CalcRankGauge(season, settled.rankBefore, arena.GetRankPointInRank());

    const gamedata::BattleMatching matching = battle.GetMatchingInfo();
    const ArenaProgress& set = *battle.GetArenaProgress();
    const int own = battle.GetOwnSlot();
    // Stays 0 when a rank point battle is not rated. AddRankPoint still runs then, because its
    // result supplies the rank after the battle.
    int change = 0;
    if (kind == RankupKind::MegamixRankPoint)
        change = battle.GetMegamixProgress()->CalcMegamixRateFluctuation(matching);
    else if (gamedata::IsRatedMatchMode(set.GetMatchingMode()))
        change = IsSingleMatchMode(set.GetMatchingMode()) ? set.CalcSingleRankPointFluctuation(matching, own)
                                                          : set.CalcRankPointFluctuation(matching, own);
    settled.rankAfter = arena.AddRankPoint(change);
    settled.endValue = arena.GetRankPoint();
    settled.gaugeTarget = GetRankTarget(season, settled.rankBefore, settled.rankAfter, arena.GetRankPointInRank());
    // Rank ids are compared as numbers, the larger being the higher rank.
    settled.display = settled.rankBefore < settled.rankAfter   ? RankupSettlement::Display::RankUp
                      : settled.rankAfter < settled.rankBefore ? RankupSettlement::Display::RankDown
                                                               : RankupSettlement::Display::Unchanged;
    return settled;
}

}  // namespace

std::vector<RankupKind> GetBattleRankupKinds(ArenaMatchingMode kind) {
    switch (kind) {
        case ArenaRank:
        case SingleRank:
        case MegamixRank: return {RankupKind::RankPoint};
        case ArenaUltimate:
        case SingleUltimate: return {RankupKind::RankPoint, RankupKind::UltimateRate};
        // Any other kind settles nothing here and opens no window.
        default: return {};
    }
}

// Scales the point linearly between the rank's bounds. With bounds 200 and 600, a point of 300 is
// 100 of 400, which gives 2500. A rank that the season's table lacks keeps both bounds at 0, so
// the gauge is empty up to point 0 and full above it.
int CalcRankGauge(int season, std::uint32_t rankId, int pointInRank) {
    const Arena::SeasonRankTable& table = Arena::GetSeasonRankTable(season);
    int lower = 0;
    int upper = 0;
    if (const std::optional<int> index = table.FindIndex(rankId)) {
        const Arena::RankRow& row = table.rows[static_cast<std::size_t>(*index)];
        lower = row.lowerBound;
        // An upper bound of 0 stands for none; the row's point cap, where it has one, then closes
        // the range.
        upper = row.upperBound == 0 && row.pointCap ? *row.pointCap : row.upperBound;
    }
    // These two checks also guard the division below: a point that passes both lies strictly
    // between the bounds, so the divisor is above 0.
    if (pointInRank <= lower)
        return 0;
    if (pointInRank >= upper)
        return kFullRankGauge;
    // The product is taken in 64 bits, as a distance above 214748 times 10000 would overflow an
    // int.
    return static_cast<int>(static_cast<std::int64_t>(pointInRank - lower) * kFullRankGauge / (upper - lower));
}

// Each reason to reduce the points adds to a shift, so the reductions multiply. An own total of
// 100 in second place against a computer gives a shift of 3, a divisor of 8 and a change of 12.
int CalcMegamixRateChange(std::span<const gamedata::MegamixResult> results, int ownSlot, bool rivalIsComputer) {
    // The empty test comes first because front and back may not be called on an empty span.
    if (results.empty() || (results.front().slot != ownSlot && results.back().slot != ownSlot))
        return 0;
    const bool first = results.front().slot == ownSlot;
    const gamedata::MegamixResult& own = first ? results.front() : results.back();
    const bool tie = results.front().totalPoints == results.back().totalPoints;
    int shift = 0;
    // Being listed last with equal points is no second place, so both sides of a tie are halved
    // alike.
    if (!first && !tie)
        shift += 2;
    if (tie)
        shift += 1;
    if (rivalIsComputer)
        shift += 1;
    // Toward zero, as a division.
    const int divisor = 1 << shift;
    // A negative total shows the difference from a right shift: -9 over 4 is -2, where the shift
    // would give -3.
    return own.totalPoints / divisor;
}

// The rate kinds are honoured only in a battle of their own type. Otherwise the call falls through
// to the rank point at the end.
RankupSettlement SettleRankup(RankupKind kind) {
    const auto battle = GetBattleProgressData();
    const ArenaMatchingMode type = battle->GetKind();
    if (kind == RankupKind::UltimateRate && IsUltimateBattle(type)) {
        const ArenaProgress& set = *battle->GetArenaProgress();
        const gamedata::BattleMatching matching = battle->GetMatchingInfo();
        int change = 0;
        // An unrated set leaves the change at 0, so the window shows a rate that stays put.
        if (gamedata::IsRatedMatchMode(set.GetMatchingMode()))
            change = IsSingleMatchMode(set.GetMatchingMode())
                         ? set.CalcSingleUltimateRateFluctuation(matching, battle->GetOwnSlot())
                         : set.CalcUltimateRateFluctuation(matching, battle->GetOwnSlot());
        return SettleRate(change, false);
    }
    if (kind == RankupKind::MegamixRate && gamedata::IsMegamixMatchMode(type)) {
        const auto results = battle->GetMegamixProgress()->GetFinalResults();
        const gamedata::BattleMatching matching = battle->GetMatchingInfo();
        bool computer = false;
        if (!results.empty()) {
            const bool first = results.front().slot == battle->GetOwnSlot();
            const int rival = first ? results.back().slot : results.front().slot;
            // A rival slot that nobody joined is taken as a computer. The range is tested first,
            // as the slot indexes the matching table.
            computer = rival >= 0 && rival < gamedata::kBattleSlotCount && !matching[rival].joined;
        }
        return SettleRate(CalcMegamixRateChange(results, battle->GetOwnSlot(), computer), true);
    }
    return SettleRankPoint(kind == RankupKind::MegamixRankPoint ? kind : RankupKind::RankPoint, *battle);
}

}  // namespace scene
