/*
 * Keeps the books of what a stamp sheet pays and applies its items to the player. Currency passes
 * through three running totals, pending, released and taken, so a sheet can pay out in parts and a
 * collector gets each part once. Items wait in a queue until the caller grants them with
 * GrantItemReward or GrantChartReward. The mask helpers turn week bits into the state that the
 * sheet shows.
 */
#include "scene/result/total/stamps/stamp_rewards.h"

#include <algorithm>

#include "gamedata/crew/crew_queries.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_settings.h"

namespace {

constexpr int kBitsPerMask = 32;
constexpr std::uint32_t kItemPerMusic = 100;

// Shifting a 32-bit value by 32 is undefined, so a full mask is given directly; 3 weeks give
// binary 111.
std::uint32_t WeekBits(int weeks) {
    return weeks >= kBitsPerMask ? 0xFFFFFFFFu : (1u << weeks) - 1;
}

}  // namespace

namespace scene {

// Replacing also zeroes the released and taken totals: an old taken total of 50 against a new
// release of 20 would make the next take -30. Items already queued stay in both cases.
void StampRewardQueue::SetPendingBonus(int packets, int blocks, std::uint32_t itemId, char kind, bool accumulate) {
    if (accumulate) {
        m_pendingPackets += packets;
        m_pendingBlocks += blocks;
    } else {
        m_pendingPackets = packets;
        m_pendingBlocks = blocks;
        m_releasedPackets = m_releasedBlocks = m_takenPackets = m_takenBlocks = 0;
    }
    if (kind == 'a' || kind == 'c' || kind == 'e')
        m_rewards.push_back({kind, itemId});
}

void StampRewardQueue::ReleaseAll() {
    m_releasedPackets = m_pendingPackets;
    m_releasedBlocks = m_pendingBlocks;
}

void StampRewardQueue::ReleasePackets(int amount) {
    m_releasedPackets = std::min(m_pendingPackets, m_releasedPackets + amount);
}

void StampRewardQueue::ReleaseBlocks(int amount) {
    m_releasedBlocks = std::min(m_pendingBlocks, m_releasedBlocks + amount);
}

// The totals only grow between resets, so the difference is what is new: after releases of 20 and
// then 30 more, two takes give 20 and 30.
int StampRewardQueue::TakeReleasedPackets() {
    const int taken = m_releasedPackets - m_takenPackets;
    m_takenPackets = m_releasedPackets;
    return taken;
}

int StampRewardQueue::TakeReleasedBlocks() {
    const int taken = m_releasedBlocks - m_takenBlocks;
    m_takenBlocks = m_releasedBlocks;
    return taken;
}

bool GrantItemReward(const RewardUnlock& reward) {
    if (reward.kind == 'a')
        return gamedata::GetPlayerItems().AddAppealCard(reward.itemId);
    if (reward.kind == 'c' && reward.itemId != 0)
        return UnlockCrew(static_cast<int>(reward.itemId));
    return false;
}

int GetRewardMusic(std::uint32_t itemId) {
    return static_cast<int>(itemId / kItemPerMusic);
}

int GetRewardJacketChart(std::uint32_t itemId) {
    constexpr int kJacketOrder[] = {3, gamedata::kChartMaximum, 2, 1};
    const std::uint32_t bits = itemId % kItemPerMusic;
    for (const int chart : kJacketOrder) {
        if ((bits >> chart) & 1u)
            return chart;
    }
    return gamedata::kChartNovice;
}

// Charts already unlocked are skipped and stay false in the result. Item 1205 is music 12 with
// bits 5, so charts 0 and 2 are tried. The last music chosen moves to this one only if a new chart
// is available.
gamedata::PerChart<bool> GrantChartReward(std::uint32_t itemId) {
    const int musicId = GetRewardMusic(itemId);
    const std::uint32_t bits = itemId % kItemPerMusic;
    gamedata::PerChart<bool> shown{};
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (!((bits >> chart) & 1u) || GetChartUnlockState(musicId, chart) == gamedata::UnlockState::Unlocked)
            continue;
        UnlockChart(musicId, chart);
        shown[chart] = IsChartAvailable(musicId, chart);
        if (shown[chart])
            gamedata::GetPlayerSettings().lastMusicId = musicId;
    }
    return shown;
}

WeeklySheetState MakeWeeklySheetState(int weekCount, std::uint32_t storedMask, std::uint32_t newMask) {
    WeeklySheetState state;
    state.weekCount = std::clamp(weekCount, 0, WeeklySheetState::kMostWeeks);
    const std::uint32_t weeks = WeekBits(state.weekCount);
    state.storedMask = storedMask & weeks;
    state.newMask = newMask & weeks;
    // A sheet without weeks counts as complete. With 3 weeks, stored 011 and new 100 join to 111,
    // so the goal is reached and the animated week is 2.
    state.goalComplete = state.weekCount == 0 || ((state.newMask | state.storedMask) & weeks) == weeks;
    for (int week = 0; week < state.weekCount && state.animatedWeek < 0; ++week) {
        if ((state.newMask >> week) & 1u)
            state.animatedWeek = week;
    }
    return state;
}

bool IsWeeklySheetFull(int cellCount, std::uint32_t bits) {
    const std::uint32_t all = WeekBits(std::max(0, cellCount));
    return (bits & all) == all;
}

}  // namespace scene
