/*
 * Hands the statistics the current stage's time last set, time left and net time given, or an
 * empty optional when there is no overlay or it shows a premium clock.
 */
#include "ui/overlays/selection_stats.h"

#include <optional>

#include "gamedata/registry.h"
#include "gamedata/stage/statistics_game_data.h"
#include "ui/overlays/system_overlay.h"

void RecordSelectionStats() {
    const CmnSysOverlay* overlay = CmnSysOverlay::Find();
    gamedata::GameData<CStatisticsGameData>().RecordCurrentStage(
        !overlay || overlay->IsPremiumClock()
            ? std::nullopt
            : std::optional(gamedata::SelectTimerReading{static_cast<int>(overlay->GetSetTime()),
                                                         static_cast<int>(overlay->GetTimeLeft()),
                                                         overlay->GetTimeGiven()}));
}
