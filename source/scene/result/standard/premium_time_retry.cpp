/*
 * When the shared countdown has run out with START still held, starts loading the last track and
 * flags the retry; an expired countdown is paused whether or not START is held.
 */
#include "scene/result/standard/premium_time_retry.h"

#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "ui/transition/stage_loading.h"

namespace scene {

void OfferPremiumTimeRetry(CStageLoading& loading, bool startHeld) {
    Countdown& countdown = GetSharedCountdown();
    if (countdown.IsExpired() && startHeld) {
        if (const StageRecord* stage = gamedata::GetStageResults().GetLastStage())
            loading.PreloadStage(stage->musicId, stage->difficulty, false);
        IsPremiumTimeRetryPending() = true;
    }
    countdown.PauseIfExpired();
}

}  // namespace scene
