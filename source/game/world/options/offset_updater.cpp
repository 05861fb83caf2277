/*
 * Converts two stored step counts into offsets in seconds, held in a parameter object shared with
 * other owners. The constructor computes both offsets once from the stored options. Each update
 * then compares the stored step with the applied one, takes a key press only when the two agree,
 * and recomputes and stores when the step or its fineness differs. The setters write only the
 * shared parameters, so storing the option is left to the update.
 */
#include "game/world/options/offset_updater.h"

#include <algorithm>

#include "game/core/context_records.h"
#include "game/world/options/play_keys.h"
#include "gamedata/rules/play_options.h"
#include "platform/config.h"
#include "qzio/hub/device_hub.h"

namespace Game {
namespace {

constexpr int kMaxStep = 64;
constexpr double kSecondsPerStep = 0.001;
constexpr float kVisualBase = 0.002f;
constexpr float kJudgeBase = -0.012f;
constexpr float kQxrVisualShift = 1.0f / 24;
constexpr float kQxrJudgeShift = -1.0f / 480;
/// In frames of 60 Hz, by monitor model.
constexpr float kMonitorLead[] = {0, 0.2f, 0.3f, 0, 0, 0};

struct StepKeys {
    int raise;
    int lower;
};
constexpr StepKeys kVisualKeys{9, 3};
constexpr StepKeys kJudgeKeys{8, 2};

/// A step that another screen has changed is taken as it is.
int NextStep(int stored, int applied, bool fine, StepKeys keys) {
    const int increment = fine ? 1 : gamedata::kPlayOffsetStepsPerNotch;
    // When the stored step differs from the applied one, a key press in that update is ignored and
    // the stored step is applied, within the limits.
    if (stored == applied && IsPlayKeyTriggered(keys.raise))
        stored += increment;
    else if (stored == applied && IsPlayKeyTriggered(keys.lower))
        stored -= increment;
    return std::clamp(stored, -kMaxStep, kMaxStep);
}

}  // namespace

GameOffsetUpdater::GameOffsetUpdater(std::shared_ptr<GameOffsetParams> offsets) : m_offsets(std::move(offsets)) {
    SetVisualStep(GetPlayOffsetAStep(), IsPlayOptionSwitch1On());
    SetJudgeStep(GetPlayOffsetBStep(), IsPlayOptionSwitch2On());
}

void GameOffsetUpdater::Update() {
    const bool visualFine = IsPlayOptionSwitch1On();
    const int visual = NextStep(GetPlayOffsetAStep(), m_offsets->visualStep, visualFine, kVisualKeys);
    if (visual != m_offsets->visualStep || visualFine != m_offsets->visualFine) {
        SetVisualStep(visual, visualFine);
        SetPlayOffsetAStep(visual);
    }
    const bool judgeFine = IsPlayOptionSwitch2On();
    const int judge = NextStep(GetPlayOffsetBStep(), m_offsets->judgeStep, judgeFine, kJudgeKeys);
    if (judge != m_offsets->judgeStep || judgeFine != m_offsets->judgeFine) {
        SetJudgeStep(judge, judgeFine);
        SetPlayOffsetBStep(judge);
    }
}

void GameOffsetUpdater::SetVisualStep(int step, bool fine) {
    // Frames become negative seconds: a lead of 0.2 gives about -0.0033. The model indexes a table
    // of six, so it must lie in 0 to 5.
    const float monitor = kMonitorLead[IO::GetDeviceHub().GetMonitorInfo().model] * (-1.0f / 60);
    m_offsets->visualStep = step;
    m_offsets->visualFine = fine;
    // The step is subtracted here but added to the judge offset. With no lead or QXR shift, step
    // 10 gives 0.002 - 0.010 = -0.008 here and 0.010 - 0.012 = -0.002 there.
    m_offsets->visualOffset =
        monitor + kVisualBase + (IsAppModeQXR() ? kQxrVisualShift : 0) - static_cast<float>(step * kSecondsPerStep);
}

void GameOffsetUpdater::SetJudgeStep(int step, bool fine) {
    m_offsets->judgeStep = step;
    m_offsets->judgeFine = fine;
    m_offsets->judgeOffset =
        static_cast<float>(step * kSecondsPerStep) + ((IsAppModeQXR() ? kQxrJudgeShift : 0) + kJudgeBase);
}

}  // namespace Game
