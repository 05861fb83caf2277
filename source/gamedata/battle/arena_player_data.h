#pragma once

#include <cstdint>

namespace Arena {

/// The player's standing in the battle modes, which lives in the profile. Every change is also noted as earned, for
/// the next save; nothing falls below 0. Ranks are those of the season last played. Main thread only.
class CArenaPlayerData {
public:
    std::uint32_t GetRankId() const;
    /// The rank's position on the ladder.
    std::uint32_t GetRankIndex() const;
    int GetLastPlaySeason() const;
    int GetRankPoint() const;
    int GetRankPointInRank() const;
    int GetUltimateRate() const;
    int GetUltimateRankNum() const;
    int GetMegamixRate() const;
    std::uint32_t GetWinStreak() const;

    /// A new season starts the count of rank matches again.
    void SetLastPlaySeason(int season);
    void SetRankPoint(int value);
    /// Gives the rank that the battle leads to, one step away at most.
    std::uint32_t AddRankPoint(int delta);
    void SetUltimateRate(int value);
    int AddUltimateRate(int delta);
    void SetMegamixRate(int value);
    int AddMegamixRate(int delta);
    std::uint32_t UpdateWinStreak(bool won);
};

CArenaPlayerData& GetArenaPlayerData();

}  // namespace Arena

/// The standing by which an online entry of this kind is paired with others.
int GetArenaMatchingLevel(int kind);
