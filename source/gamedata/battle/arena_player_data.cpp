/*
 * Reads and changes the player's battle standing, which is kept in the player info and parameters,
 * so CArenaPlayerData has no state of its own. The rank is not stored: it is derived from the rank
 * point through the table of the season last played, so a new season can change the rank while the
 * point stays the same. Changes to the rank point and the rates go through Replace or ApplyChange,
 * which update the earned amount along with the value. GetArenaMatchingLevel turns the standing
 * into one number for pairing.
 */
#include "gamedata/battle/arena_player_data.h"

#include <algorithm>
#include <limits>

#include "gamedata/battle/arena_ranks.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"

namespace Arena {
namespace {

constexpr std::int64_t kMaxWinStreak = 9999;

const SeasonRankTable& OwnTable() {
    return GetSeasonRankTable(gamedata::GetPlayerInfo().lastPlaySeason);
}

// Notes as earned what really changed after the clamp, not what was asked for: 30 points with a
// change of -50 become 0, and earned drops by 30.
int ApplyChange(int& value, int& earned, std::int64_t change) {
    const std::int64_t changed = std::clamp<std::int64_t>(value + change, 0, std::numeric_limits<int>::max());
    earned = static_cast<int>(earned + changed - value);
    value = static_cast<int>(changed);
    return value;
}

// Unlike in ApplyChange, earned takes the whole new value, and what it had gathered before is
// lost.
void Replace(int& value, int& earned, int replacement) {
    value = earned = std::max(replacement, 0);
}

}  // namespace

std::uint32_t CArenaPlayerData::GetRankId() const {
    return OwnTable().rows[GetRankIndex()].id;
}

std::uint32_t CArenaPlayerData::GetRankIndex() const {
    return OwnTable().IndexOfPoint(GetRankPoint());
}

int CArenaPlayerData::GetLastPlaySeason() const {
    return gamedata::GetPlayerInfo().lastPlaySeason;
}

int CArenaPlayerData::GetRankPoint() const {
    return gamedata::GetPlayerInfo().rankPoint;
}

int CArenaPlayerData::GetRankPointInRank() const {
    const SeasonRankTable& table = OwnTable();
    const int index = table.IndexOfPoint(GetRankPoint());
    // In-rank points count from the row's lower bound. Rank 2 begins at 600 with a bound of -500,
    // so a rank point of 1100 is 1100 - 600 - 500 = 0 in the rank.
    return GetRankPoint() - table.GetRowStart(index) + table.rows[index].lowerBound;
}

int CArenaPlayerData::GetUltimateRate() const {
    return gamedata::GetPlayerInfo().ultimateRate;
}

int CArenaPlayerData::GetUltimateRankNum() const {
    return gamedata::GetPlayerInfo().ultimateRankNum;
}

int CArenaPlayerData::GetMegamixRate() const {
    return gamedata::GetPlayerInfo().megamixRate;
}

std::uint32_t CArenaPlayerData::GetWinStreak() const {
    return gamedata::GetPlayerParam(gamedata::Param::WinStreak);
}

void CArenaPlayerData::SetLastPlaySeason(int season) {
    PlayerInfo& player = gamedata::GetPlayerInfo();
    if (season != player.lastPlaySeason)
        player.rankPlayCount = 0;
    player.lastPlaySeason = season;
}

void CArenaPlayerData::SetRankPoint(int value) {
    Replace(gamedata::GetPlayerInfo().rankPoint, gamedata::GetPlayerInfo().earnedRankPoint, value);
}

std::uint32_t CArenaPlayerData::AddRankPoint(int delta) {
    PlayerInfo& player = gamedata::GetPlayerInfo();
    const SeasonRankTable& table = OwnTable();
    int index = table.IndexOfPoint(player.rankPoint);
    const RankRow& row = table.rows[index];

    std::int64_t inRank = std::int64_t{GetRankPointInRank()} + delta;
    // A lower bound of 0 means that the rank has no demotion, so a loss stops at the start of its
    // row.
    if (row.lowerBound == 0)
        inRank = std::max<std::int64_t>(inRank, 0);
    if (row.pointCap)
        inRank = std::min<std::int64_t>(inRank, *row.pointCap);

    std::int64_t point = table.GetRowStart(index) + inRank - row.lowerBound;
    // At 580 points, rank 1 stands at 480 of 500; a gain of 50 promotes to rank 2 at its entry,
    // point 1100. At 1620 points, rank 3 stands at -480; a loss of 50 makes -530 and demotes to
    // rank 2 at 1570 - 500 = 1070, which is -30 there.
    if (row.id != table.lastRankId && row.upperBound != 0 && inRank >= row.upperBound) {
        // What lies beyond the bound is not carried over.
        point = GetRankStartPoint(player.lastPlaySeason, table.rows[++index].id);
    } else if (row.id != table.firstRankId && row.lowerBound != 0 && inRank <= row.lowerBound) {
        // A demotion costs the lower bound once more, but ends within the rank below.
        point = std::max<std::int64_t>(point + row.lowerBound, table.GetRowStart(--index));
    }
    // The difference covers the jump between ranks too: going from 580 to 1100 adds 520 to earned,
    // not the 50 of the battle.
    ApplyChange(player.rankPoint, player.earnedRankPoint, point - player.rankPoint);
    return table.rows[index].id;
}

void CArenaPlayerData::SetUltimateRate(int value) {
    Replace(gamedata::GetPlayerInfo().ultimateRate, gamedata::GetPlayerInfo().earnedUltimateRate, value);
}

int CArenaPlayerData::AddUltimateRate(int delta) {
    return ApplyChange(gamedata::GetPlayerInfo().ultimateRate, gamedata::GetPlayerInfo().earnedUltimateRate, delta);
}

void CArenaPlayerData::SetMegamixRate(int value) {
    Replace(gamedata::GetPlayerInfo().megamixRate, gamedata::GetPlayerInfo().earnedMegamixRate, value);
}

int CArenaPlayerData::AddMegamixRate(int delta) {
    return ApplyChange(gamedata::GetPlayerInfo().megamixRate, gamedata::GetPlayerInfo().earnedMegamixRate, delta);
}

std::uint32_t CArenaPlayerData::UpdateWinStreak(bool won) {
    // A loss ends the streak at 0. The sum is made in 64 bits, so it cannot overflow before the
    // clamp.
    const std::int64_t streak = won ? std::int64_t{gamedata::GetPlayerParam(gamedata::Param::WinStreak)} + 1 : 0;
    gamedata::SetPlayerParam(gamedata::Param::WinStreak,
                             static_cast<int>(std::clamp<std::int64_t>(streak, 0, kMaxWinStreak)));
    return GetWinStreak();
}

CArenaPlayerData& GetArenaPlayerData() {
    static CArenaPlayerData data;
    return data;
}

}  // namespace Arena

int GetArenaMatchingLevel(int kind) {
    constexpr int kKindsByRank[] = {17, 18, 19, 34, 35, 38, 39};
    constexpr int kKindsByRankOrKelvance[] = {20, 21, 31, 32, 36};
    constexpr int kKindByKelvanceClass = 25;

    const Arena::CArenaPlayerData& standing = Arena::GetArenaPlayerData();
    // These kinds compare positions in the table, while the next group compares rank ids. The two
    // differ at the top: in season 2, id 22 is at position 21.
    if (std::ranges::count(kKindsByRank, kind) > 0)
        return static_cast<int>(standing.GetRankIndex());
    if (std::ranges::count(kKindsByRankOrKelvance, kind) > 0) {
        // The placement goes by the season in the arena info record, whereas GetRankId goes by the
        // season last played. The highest of the three values counts, so a low rank cannot hide a
        // high Kelvance total.
        const std::uint32_t placement = Arena::GetRankIdByKelvance(gamedata::GameData<CArenaInfoGameData>().season,
                                                                   gamedata::GetPlayerInfo().kelvanceTotal);
        return static_cast<int>(std::max({standing.GetRankId(), 1u, placement}));
    }
    return kind == kKindByKelvanceClass ? static_cast<int>(gamedata::GetPlayerInfo().kelvanceClass) : 0;
}
