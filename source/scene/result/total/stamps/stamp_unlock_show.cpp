/*
 * Works through the queue of item rewards, one at a time. Begin grants the front reward and tries
 * to open its window; Update then waits for that window to go idle before it removes the reward. A
 * reward that opens no window is still granted and leaves the queue at once. Step wraps this for
 * an owner that has one state per kind of window.
 */
#include "scene/result/total/stamps/stamp_unlock_show.h"

#include <algorithm>

#include "gamedata/music/music_ids.h"
#include "ui/windows/item_unlock_window.h"
#include "ui/windows/music_unlock_window.h"

namespace {

bool IsIdle(const auto* window) {
    return !window || window->IsIdle();
}

void OpenMusicWindow(CMusicUnlockWindow& window, int musicId, const gamedata::PerChart<bool>& charts) {
    window.Open({{musicId, charts, CMusicUnlockWindow::Kind::Unlocked}});
}

}  // namespace

namespace scene {

// The grant comes first and does not depend on a window. If none opens, the step stays at Next,
// which tells Update to drop the reward without waiting.
void StampUnlockShow::Begin(const RewardUnlock& reward, CItemUnlockWindow* itemWindow,
                            CMusicUnlockWindow* musicWindow) {
    if (reward.kind != 'e') {
        GrantItemReward(reward);
        const gamedata::ItemType type = reward.kind == 'a' ? gamedata::ItemType::AppealCard : gamedata::ItemType::Crew;
        // A crew of id 0 is none.
        if ((reward.kind == 'a' || reward.itemId != 0) && itemWindow &&
            itemWindow->Open({type, static_cast<int>(reward.itemId)}))
            m_step = Showing::Item;
        return;
    }
    m_musicId = GetRewardMusic(reward.itemId);
    gamedata::PerChart<bool> shown = GrantChartReward(reward.itemId);
    if (!musicWindow || std::ranges::none_of(shown, [](bool on) { return on; }))
        return;
    // With every chart newly shown, MAXIMUM is taken out of the first list and gets its own window
    // afterwards.
    const bool all = std::ranges::all_of(shown, [](bool on) { return on; });
    if (all)
        shown[gamedata::kChartMaximum] = false;
    OpenMusicWindow(*musicWindow, m_musicId, shown);
    m_step = all ? Showing::MusicThenMaximum : Showing::Music;
}

bool StampUnlockShow::Update(std::deque<RewardUnlock>& rewards, CItemUnlockWindow* itemWindow,
                             CMusicUnlockWindow* musicWindow) {
    switch (m_step) {
        case Showing::Next:
            if (rewards.empty())
                return true;
            Begin(rewards.front(), itemWindow, musicWindow);
            // Still at Next means that no window opened. Otherwise the reward stays at the front
            // until its window is idle, so it is not granted twice.
            if (m_step == Showing::Next)
                rewards.pop_front();
            return false;
        case Showing::Item:
            if (IsIdle(itemWindow)) {
                rewards.pop_front();
                m_step = Showing::Next;
            }
            return false;
        case Showing::MusicThenMaximum:
            // The reward is not removed yet: the second window belongs to the same music, and the
            // Music step removes it once that window is idle.
            if (IsIdle(musicWindow)) {
                gamedata::PerChart<bool> maximum{};
                maximum[gamedata::kChartMaximum] = true;
                if (musicWindow)
                    OpenMusicWindow(*musicWindow, m_musicId, maximum);
                m_step = Showing::Music;
            }
            return false;
        case Showing::Music:
            if (IsIdle(musicWindow)) {
                rewards.pop_front();
                m_step = Showing::Next;
            }
            return false;
    }
    return false;
}

StampUnlockShow::Window StampUnlockShow::GetNextWindow(const std::deque<RewardUnlock>& rewards) {
    if (rewards.empty())
        return Window::None;
    return rewards.front().kind == 'e' ? Window::Music : Window::Item;
}

bool StampUnlockShow::Step(bool firstFrame, std::deque<RewardUnlock>& rewards, CItemUnlockWindow* itemWindow,
                           CMusicUnlockWindow* musicWindow) {
    // The result lags by one call: the call that sees the window idle removes the reward and still
    // gives true, and the next one gives false.
    if (!firstFrame && !IsBusy())
        return false;
    Update(rewards, itemWindow, musicWindow);
    return true;
}

}  // namespace scene
