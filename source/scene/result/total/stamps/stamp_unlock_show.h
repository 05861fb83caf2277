#pragma once

#include <deque>

#include "scene/result/total/stamps/stamp_rewards.h"

class CItemUnlockWindow;
class CMusicUnlockWindow;

/// Once a stamp sheet has closed, grants its items one after another and announces each in its window: an appeal
/// card or a crew in the item window, charts in the music window. The music window lists four charts at most, so a
/// music with all five shows MAXIMUM in a second window. Main thread only.
class StampUnlockShow {
public:
    /// Each frame; true once the list is empty and no window is waited for.
    bool Update(std::deque<RewardUnlock>& rewards, CItemUnlockWindow* itemWindow, CMusicUnlockWindow* musicWindow);
    bool IsBusy() const { return m_step != Step::Next; }

private:
    enum class Step { Next, Item, MusicThenMaximum, Music };

    void Begin(const RewardUnlock& reward, CItemUnlockWindow* itemWindow, CMusicUnlockWindow* musicWindow);

    Step m_step = Step::Next;
    int m_musicId = 0;
};
