#pragma once

#include <cstdint>
#include <deque>

#include "gamedata/music/music_info_entry.h"

// What a stamp sheet hands over: currency, released to the totals while the sheet shows, and items that are
// granted one after another once it has closed. Main thread only.

/// The item of a stamped cell: an appeal card ('a'), a crew ('c') or charts ('e': music id * 100 + chart bits).
struct RewardUnlock {
    char kind = 0;
    std::uint32_t itemId = 0;
};

namespace scene {

class StampRewardQueue {
public:
    /// A cell's amounts become pending; with `accumulate` they add to what is pending, else they replace it.
    void SetPendingBonus(int packets, int blocks, std::uint32_t itemId, char kind, bool accumulate);
    /// What is pending may be collected.
    void ReleaseAll();
    void ReleasePackets(int amount);
    void ReleaseBlocks(int amount);
    /// Takes what was released and not yet taken.
    int TakeReleasedPackets();
    int TakeReleasedBlocks();
    void Clear() { *this = {}; }

    int GetPendingPackets() const { return m_pendingPackets; }
    int GetPendingBlocks() const { return m_pendingBlocks; }
    std::deque<RewardUnlock>& Rewards() { return m_rewards; }

private:
    int m_pendingPackets = 0;
    int m_pendingBlocks = 0;
    int m_releasedPackets = 0;
    int m_releasedBlocks = 0;
    int m_takenPackets = 0;
    int m_takenBlocks = 0;
    std::deque<RewardUnlock> m_rewards;
};

/// Gives an appeal card or a crew to the player; false for any other kind.
bool GrantItemReward(const RewardUnlock& reward);
/// Unlocks the charts of an 'e' reward; gives the charts that can be shown.
gamedata::PerChart<bool> GrantChartReward(std::uint32_t itemId);
/// The music of an 'e' item.
int GetRewardMusic(std::uint32_t itemId);
/// The chart whose jacket an 'e' item shows: the fourth, MAXIMUM, EXHAUST or ADVANCED when its bit is set, in that
/// order, else NOVICE.
int GetRewardJacketChart(std::uint32_t itemId);

/// The weekly sheet as one play sees it. At most four weeks; a stray bit of the stored mask beyond them is ignored.
struct WeeklySheetState {
    static constexpr int kMostWeeks = 4;

    int weekCount = 0;
    std::uint32_t storedMask = 0;  ///< Weeks stamped before this play.
    std::uint32_t newMask = 0;     ///< Weeks stamped by this play.
    bool goalComplete = false;
    /// The lowest week that this play stamped; -1 for none.
    int animatedWeek = -1;
};
WeeklySheetState MakeWeeklySheetState(int weekCount, std::uint32_t storedMask, std::uint32_t newMask);

/// Every cell of a weekly sheet stamped, by a mask of its cells' bits; 32 cells or more use all 32 bits.
bool IsWeeklySheetFull(int cellCount, std::uint32_t bits);

}  // namespace scene
