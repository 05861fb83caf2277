#pragma once

#include <deque>

#include "platform/state_machine.h"

#include "scene/result/total/stamps/stamp_rewards.h"

class CItemUnlockWindow;
class CMusicUnlockWindow;

namespace scene {

/// Once a stamp sheet has closed, grants its items one after another and announces each in its window: an appeal
/// card or a crew in the item window, charts in the music window. The music window lists four charts at most, so a
/// music with all five shows MAXIMUM in a second window. Main thread only.
class StampUnlockShow {
public:
    enum class Window { None, Item, Music };

    /// The window that the front reward takes; None for an empty list.
    static Window GetNextWindow(const std::deque<RewardUnlock>& rewards);

    /// Each frame; true once the list is empty and no window is waited for.
    bool Update(std::deque<RewardUnlock>& rewards, CItemUnlockWindow* itemWindow, CMusicUnlockWindow* musicWindow);
    /// A frame of an unlock state: its first frame shows the front reward; false once that reward's window has
    /// closed, when the next one picks its state.
    bool Step(bool firstFrame, std::deque<RewardUnlock>& rewards, CItemUnlockWindow* itemWindow,
              CMusicUnlockWindow* musicWindow);
    bool IsBusy() const { return m_step != Showing::Next; }

private:
    enum class Showing { Next, Item, MusicThenMaximum, Music };

    void Begin(const RewardUnlock& reward, CItemUnlockWindow* itemWindow, CMusicUnlockWindow* musicWindow);

    Showing m_step = Showing::Next;
    int m_musicId = 0;
};

/// Moves a sheet component on to the unlock state that the window of its next reward takes, or to idle.
template <class Owner>
void ChangeToUnlockState(StateFuncRunner<Owner>& runner, StampUnlockShow::Window window, void (Owner::*idle)(),
                         void (Owner::*item)(), void (Owner::*music)()) {
    using enum StampUnlockShow::Window;
    runner.ChangeState(window == None ? idle : window == Item ? item : music);
}

}  // namespace scene
