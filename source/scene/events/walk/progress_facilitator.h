#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/interpolation.h"
#include "platform/state_machine.h"
#include "scene/events/adventure/unlock_window.h"
#include "scene/events/walk/move_plan.h"
#include "scene/events/walk/power_cut_in.h"
#include "scene/events/walk/progress_window.h"
#include "scene/events/walk/short_form_popup.h"

// The walk of the total result: the move points are dealt, the plan is built and committed, and the character walks
// it square by square, stopping on each reward to announce it and starting a new lap after a loop map's goal. A walk
// that brings nothing new, on a map played before, shows only the pop-up when the player's setting asks for that.

namespace PawletAdventure::TotalResult {

class PawAdvProgressFacilitator {
public:
    static constexpr std::uint32_t kDealPauseMs = 500;
    static constexpr std::uint32_t kPageMs = 1001;
    static constexpr std::uint32_t kFinishGuardMs = 1000;
    static constexpr std::uint32_t kFinishCloseMs = 3001;
    static constexpr int kFastDistance = 50;

    static constexpr int kShortFormPlays = 2;

    /// Without a pop-up every walk is shown whole.
    PawAdvProgressFacilitator(PawAdvGetPowerCutIn& cutIn, PawAdvProgressWindow& window,
                              PawletAdventureUnlockWindow& unlockWindow, IPawAdvShortFormPopUp* popUp);

    void Start(int mapId, const std::vector<PawAdvPowerEntry>& powers);
    /// Starts reading the picture of the next reward that Start will show on the map, so that Start does not.
    void ReadNextRewardAhead(int mapId);
    void Update();
    bool IsRunning() const;
    const std::vector<PawAdvGrantedReward>& GetGrantedRewards() const { return m_grantedRewards; }
    bool IsFastMode() const { return m_fastMode; }
    bool IsShortForm() const { return m_runner.Is(&PawAdvProgressFacilitator::StateFuncPopUp); }

    void StateFuncIdle();
    void StateFuncGetPower();
    void StateFuncMove();
    void StateFuncReward();
    void StateFuncFinish();
    void StateFuncPopUp();

private:
    enum class PowerStep { Wait, Deal, Leave };
    enum class MoveStep { Ready, Walk, Arrived };
    enum class RewardStep { Open, Opened, Announce, Announced, NextReward };

    bool TakeNextSegment();
    bool TakesShortForm(int goalCountBefore) const;
    void RefreshBoard(bool includeCurrent);
    void RefreshSquares(bool includeCurrent);
    void RebuildMapInfo();
    void RefreshMapInfoMarks(bool includeCurrent);
    void RefreshNextReward(bool includeCurrent);
    void StepOnce(bool startHeld);
    void SayClosingLine();
    float Ratio(int square) const;

    StateFuncRunner<PawAdvProgressFacilitator> m_runner;
    PawAdvGetPowerCutIn& m_cutIn;
    PawAdvProgressWindow& m_window;
    PawletAdventureUnlockWindow& m_unlockWindow;
    IPawAdvShortFormPopUp* m_popUp;
    PawAdvMapProgress m_map;
    PawAdvMovePlan m_plan;
    PawAdvMoveSegment m_segment;
    std::optional<MoveStep> m_deferredStep;
    bool m_noMoreRewards = false;
    bool m_chain = false;
    Interpolations::Curve<double, float> m_cursorTrack;
    std::optional<int> m_earnedMoves;
    bool m_fastMode = false;
    bool m_rewardQueued = false;
    bool m_closing = false;
    std::vector<PawAdvGrantedReward> m_grantedRewards;
};

}  // namespace PawletAdventure::TotalResult
